// Renders a 24-megapixel photograph in bulk mode with the heaviest factory looks, then with presets at the extremes of
// the controls and beyond, and prints each run's time, processor time and peak memory as a multiple of the heaviest
// factory look's, measured in the same run, beside the multiples measured while the lens blur convolved every kernel
// on the full picture (and, for the last, while every tile of a look that reads neighbours held its whole margin at
// once). Each render is the best of its repeats, three unless told otherwise; the peak is the largest.
//
//     preset_bounds [--keep FOLDER] [--repeats N]

#include "FrameworkLib/params/GeneralFilter.h"
#include "bench/table/Inputs.h"
#include "bench/table/TimedProcess.h"
#include "look/filter/LookKeys.h"
#include "look/filter/VelumineFilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

/// The factory looks that blur, glow or spread the most: the lens blurs, and the strongest halation and focus.
const char* const kHeavyFactoryLooks[] = {
    "Lens Blur/Lens Blur__Brass Lens Swirl.f1s", "Lens Blur/Lens Blur__City Lights.f1s",
    "Lens Blur/Lens Blur__Miniature.f1s",        "Lens Blur/Lens Blur__Portrait Wide Open.f1s",
    "Lens Blur/Lens Blur__Soap Bubbles.f1s",     "Lens Blur/Lens Blur__Sweethearts.f1s",
    "Lens Blur/Lens Blur__Tilted Plane.f1s",     "Lens Blur/Lens Blur__Zoom Burst.f1s",
    "Cinema/Cinema__Silver Screen.f1s",          "Toy Camera/Toy Camera__Into the Sun.f1s",
};

/// Time and peak memory as multiples of the heaviest factory look's.
struct Ratios {
    double time;
    double memory;
    bool failed = false;
    double processor = 0; ///< Not measured before.
};

struct Extreme {
    const char* name;
    LookValues values;
    Ratios before; ///< While the lens blur convolved every kernel on the full picture, or every tile held its margin.
};

/// Presets as a file can hold them, among them those that once took minutes and gigabytes.
std::vector<Extreme> Extremes()
{
    using namespace Key;
    const LookValues lens{{BokehAmount, 100}, {BokehCreamy, 100}};
    return {
        {"least zoom", {{BokehAmount, 30}, {BokehZoom, -24}}, {0.73, 0.85}},
        {"least zoom, most amount and creamy", lens + LookValues{{BokehZoom, -24}}, {10.59, 3.60}},
        {"most zoom, amount and creamy", lens + LookValues{{BokehZoom, 100}}, {9.96, 17.51, true}},
        {"huge amount, creamy and grain",
         {{BokehAmount, 100000}, {BokehCreamy, 100000}, {BokehGrainStrength, 100000}, {BokehGrainSize, 100000}},
         {10.84, 3.70}},
        {"huge amount and creamy, fine strong grain",
         {{BokehAmount, 100000}, {BokehCreamy, 100000}, {BokehGrainStrength, 100000}, {BokehGrainSize, -100000}},
         {}},
        {"huge halation and focus radii",
         {{HalationOpacity, 100},
          {HalationSpread, 1e7},
          {BlurOpacity, 100},
          {BlurRadius, 1e6},
          {SharpenAmount, 100},
          {SharpenRadius, 1e6},
          {GrainStrength, 1e6}},
         {1.16, 3.39}},
        {"push, blur opacity and grain size far beyond",
         {{PushProcessing, 1e6},
          {BlurOpacity, 1000000},
          {GrainStrength, 100},
          {AutomaticGrainSize, false},
          {AbsoluteGrainSize, 1e6}},
         {}},
        {"vignette distortion in one-pixel cells",
         {{VignetteAmount, 100}, {VignetteDistortionAmount, 1000000}, {VignetteDistortionSize, -1000}},
         {}},
        {"halation and focus just short of one tile",
         {{HalationOpacity, 100},
          {HalationSpread, 100},
          {BlurOpacity, 100},
          {BlurRadius, 25},
          {SharpenAmount, 100},
          {SharpenRadius, 100}},
         {0.43, 1.24}},
    };
}

void PrintRatios(const Ratios& ratios)
{
    if (ratios.time > 0)
        std::printf(" %8.2fx %8.2fx%-7s", ratios.time, ratios.memory, ratios.failed ? " failed" : "");
    else
        std::printf(" %9s %9s%-7s", "-", "-", "");
}

/// The least time and processor time of the runs, and the largest peak.
ProcessCost Best(const ProcessCost& a, const ProcessCost& b)
{
    if (a.exitCode != 0 || b.exitCode != 0)
        return a.exitCode != 0 ? a : b;
    return {std::min(a.seconds, b.seconds), std::max(a.peakMebibytes, b.peakMebibytes),
            std::min(a.cpuSeconds, b.cpuSeconds), 0};
}

class Run {
public:
    Run(const QString& work, int repeats) : m_work(work), m_repeats(repeats)
    {
        m_velumine = ShippedApplication();
        m_environment = PrivateHomeIn(m_work);
        QDir(m_work).mkpath("in");
    }

    QString Path(const QString& name) const { return m_work + '/' + name; }

    /// Bulk runs of the photograph with the one preset in `file`.
    ProcessCost Render(const QString& file)
    {
        const QString presets = Path("preset");
        QDir(presets).removeRecursively();
        QDir().mkpath(presets);
        QFile::copy(file, presets + "/look.f1s");
        ProcessCost best;
        for (int i = 0; i < m_repeats; ++i) {
            QDir(Path("out")).removeRecursively();
            const ProcessCost cost =
                RunTimed(m_velumine, {"-bulk=" + Path("in") + ':' + presets + ':' + Path("out")}, m_environment);
            best = i == 0 ? cost : Best(best, cost);
        }
        return best;
    }

private:
    QString m_work;
    int m_repeats;
    QString m_velumine;
    std::map<QString, QString> m_environment;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int keep = arguments.indexOf("--keep");
    const int repeats = arguments.indexOf("--repeats");
    QTemporaryDir temporary;
    const QString work = keep > 0 ? arguments.value(keep + 1) : temporary.path();
    QDir().mkpath(work);
    const OwnedGeneralFilter facade = [] {
        SetFilterFactory(CreateFilter);
        return MakeGeneralFilter();
    }();

    Run run(work, repeats > 0 ? std::max(arguments.value(repeats + 1).toInt(), 1) : 3);
    if (!WriteJpeg(*MakePicture(6000, 4000), run.Path("in/photo.jpg")))
        return 1;

    const QString factory = QCoreApplication::applicationDirPath() + "/../share/Orvella/Velumine 7/Velumine/";
    ProcessCost heaviest;
    QString heaviestName;
    double mostProcessor = 0;
    std::printf("%-48s %9s %9s %9s\n", "look (24 megapixels, bulk mode)", "seconds", "processor", "MiB");
    for (const char* look : kHeavyFactoryLooks) {
        const ProcessCost cost = run.Render(factory + look);
        std::printf("%-48s %9.2f %9.2f %9.0f%s\n", look, cost.seconds, cost.cpuSeconds, cost.peakMebibytes,
                    cost.exitCode == 0 ? "" : "  failed");
        if (cost.exitCode == 0 && cost.seconds > heaviest.seconds) {
            heaviest = cost;
            heaviestName = look;
        }
        heaviest.peakMebibytes = std::max(heaviest.peakMebibytes, cost.peakMebibytes);
        if (cost.exitCode == 0)
            mostProcessor = std::max(mostProcessor, cost.cpuSeconds);
    }
    if (heaviest.seconds <= 0)
        return 1;

    std::printf(
        "\nreference: the slowest factory look (%s), and the most processor time and largest peak memory of them\n",
        qPrintable(heaviestName));
    std::printf("%-40s %9s %9s%-7s %9s %9s %9s\n", "extreme preset", "time", "memory", "", "before:", "memory",
                "processor");
    bool within = true;
    for (const Extreme& extreme : Extremes()) {
        if (!WritePreset(extreme.values, run.Path("extremes"), extreme.name))
            return 1;
        const ProcessCost cost = run.Render(run.Path("extremes/") + extreme.name + ".f1s");
        const Ratios now{cost.seconds / heaviest.seconds, cost.peakMebibytes / heaviest.peakMebibytes,
                         cost.exitCode != 0, cost.cpuSeconds / mostProcessor};
        std::printf("%-40s", extreme.name);
        PrintRatios(now);
        PrintRatios(extreme.before);
        std::printf(" %8.2fx\n", now.processor);
        within = within && !now.failed && now.time <= 1.1 && now.memory <= 1.1;
    }
    std::printf("\n%s\n", within ? "every preset within the heaviest factory look"
                                 : "some preset beyond the heaviest factory look");
    return 0;
}
