// Prints the speed table: each kind of work as a multiple of the codec floor F, the time that `vips copy` takes to
// decode a 24-megapixel JPEG without restart markers and write it again at quality 100, measured in the same run. Makes
// its inputs in a temporary folder and runs the application itself for every row that is a whole process.
//
//     speed_table [--repeats N] [--quick] [--keep FOLDER] [--only jpeg|focus|raw|blur|start|bulk|folder]
//     speed_table --digests FILE
//
// --quick runs over 10 different photographs in place of 100, and skips the 96-megapixel row. --keep leaves the
// inputs, presets and the last outputs in FOLDER, to look at them or to run a row again by hand. --only runs the rows
// of the full look on both kinds of JPEG, of the look with clarity, sharpening and halation, of the DNGs, of the lens
// blur, of the start to a usable window, of the bulk run over different photographs, or of the folder in the browser,
// and no others.
//
// --digests renders the table's looks with the grain's clock held still, through the whole application and in this
// process, and compares the SHA-256 of every picture with those in FILE; when FILE does not exist it is written. A
// change that is meant to leave every picture as it was must leave the digests as they were.

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/params/SettingFile.h"
#include "bench/table/FolderInBrowser.h"
#include "bench/table/InProcessRenders.h"
#include "bench/table/Inputs.h"
#include "bench/table/TimedProcess.h"
#include "look/filter/VelumineFilter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <thread>

namespace {

struct Options {
    int repeats = 3;
    bool quick = false;
    QString keep;    ///< A folder for the inputs and outputs, which stay there; else a temporary one.
    QString digests; ///< The file of digests to compare with or to write; empty for the table.
    QString only;    ///< One group of rows ("jpeg", "focus", "raw", "blur", "start", "bulk", "folder"); empty for all.

    bool Runs(const char* group) const { return only.isEmpty() || only == group; }
};

/// The folders and programs of one run.
class Bench {
public:
    Bench(const Options& options, const QString& work) : m_options(options), m_work(work)
    {
        m_velumine = ShippedApplication();
        m_environment = PrivateHomeIn(m_work);
    }

    QString Path(const QString& name) const { return m_work + '/' + name; }

    /// Holds the grain's clock in every program that runs from now on.
    void HoldClock() { m_environment["LD_PRELOAD"] = QCoreApplication::applicationDirPath() + "/libheld_clock.so"; }
    bool HasApplication() const { return QFileInfo(m_velumine).isExecutable(); }

    /// The best of the repeats of a program; a failed run gives a negative time.
    ProcessCost Best(const QString& program, const QStringList& arguments, const std::function<void()>& before = {},
                     int repeats = 0)
    {
        ProcessCost best;
        best.seconds = -1;
        for (int pass = 0; pass < (repeats > 0 ? repeats : m_options.repeats); ++pass) {
            if (before)
                before();
            const ProcessCost cost = RunTimed(program, arguments, m_environment);
            if (cost.exitCode != 0) {
                std::fprintf(stderr, "%s failed with code %d\n", qPrintable(program), cost.exitCode);
                return best;
            }
            if (best.seconds < 0 || cost.seconds < best.seconds) {
                best.seconds = cost.seconds;
                best.cpuSeconds = cost.cpuSeconds;
            }
            best.peakMebibytes = std::max(best.peakMebibytes, cost.peakMebibytes);
            best.exitCode = 0;
        }
        return best;
    }

    /// A bulk run of the application over `input` with every preset of `presets`; `repeats` 0 for those of the run.
    ProcessCost Bulk(const QString& input, const QString& presets, int repeats = 0)
    {
        const QString output = Path("out");
        return Best(
            m_velumine, {"-bulk=" + input + ':' + presets + ':' + output},
            [output] { QDir(output).removeRecursively(); }, repeats);
    }

    ProcessCost Floor(const QString& jpeg) { return Best("/usr/bin/vips", {"copy", jpeg, Path("floor.jpg[Q=100]")}); }

    /// On a copy of its own, for the converter writes its TIFF beside the raw file, where a bulk run would find it.
    ProcessCost Dcraw(const QString& dng)
    {
        QDir(m_work).mkpath("dcraw");
        const QString copy = Path("dcraw/photo.dng");
        QFile::copy(dng, copy);
        return Best("/usr/bin/dcraw_emu", {"-w", "-q", "3", "-6", "-T", copy});
    }

    /// Seconds from the start to a window that has settled, and then the share of a core it uses while idle.
    std::pair<double, double> StartAndIdle()
    {
        double start = -1;
        double idle = -1;
        for (int pass = 0; pass < m_options.repeats; ++pass) {
            const RunningProcess window(m_velumine, {}, m_environment);
            const double settled = window.SecondsUntilSettled(0.5, 60);
            if (settled < 0)
                return {-1, -1};
            start = start < 0 ? settled : std::min(start, settled);
            if (pass == 0) {
                constexpr double kIdleSeconds = 5;
                const double before = window.CpuSeconds();
                std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
                idle = (window.CpuSeconds() - before) / kIdleSeconds;
            }
        }
        return {start, idle};
    }

    /// The best of the repeats of the window filling its grid from `folder`, each in a fresh home.
    FolderFill Browse(const QString& folder, int count)
    {
        FolderFill best;
        for (int pass = 0; pass < m_options.repeats; ++pass) {
            const QString home = Path(QString("browser%1").arg(pass));
            const FolderFill fill =
                FillFolderInBrowser(m_velumine, folder, count, home,
                                    QCoreApplication::applicationDirPath() + "/libevent_loop_watch.so", 120);
            QDir(home).removeRecursively();
            if (fill.seconds < 0)
                return fill;
            if (best.seconds < 0 || fill.seconds < best.seconds)
                best = fill;
        }
        return best;
    }

    QString PresetFolder(const QString& name, const std::vector<LookValues>& looks)
    {
        const QString folder = Path("presets/" + name);
        QDir().mkpath(folder);
        for (std::size_t i = 0; i < looks.size(); ++i) {
            if (!WritePreset(looks[i], folder, QString("%1 %2").arg(name).arg(i + 1)))
                std::fprintf(stderr, "Cannot write a preset in %s\n", qPrintable(folder));
        }
        return folder;
    }

private:
    Options m_options;
    QString m_work;
    QString m_velumine;
    std::map<QString, QString> m_environment;
};

std::vector<MediaParams> FactoryPresets(std::size_t count)
{
    std::vector<MediaParams> presets;
    const QString root = QCoreApplication::applicationDirPath() + "/../share/Orvella/Velumine 7/Velumine";
    for (const QFileInfo& category : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QFileInfo& file : QDir(category.filePath()).entryInfoList({"*.f1s"}, QDir::Files, QDir::Name)) {
            MediaParams preset;
            if (presets.size() < count && LoadSettingFile(file.filePath(), preset))
                presets.push_back(preset);
        }
    }
    for (std::size_t i = 0; presets.size() < count; ++i)
        presets.push_back(ToParams(Looks::Ten()[i % 10]));
    return presets;
}

QString MachineDescription()
{
    QString model;
    QFile cpu("/proc/cpuinfo");
    if (cpu.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : cpu.readAll().split('\n')) {
            if (line.startsWith("model name")) {
                model = QString(line.mid(line.indexOf(':') + 1)).trimmed();
                break;
            }
        }
    }
    long long memory = 0;
    QFile info("/proc/meminfo");
    if (info.open(QIODevice::ReadOnly))
        memory = QString(info.readLine()).section(':', 1).trimmed().section(' ', 0, 0).toLongLong() / 1024 / 1024;
    QString load;
    QFile average("/proc/loadavg");
    if (average.open(QIODevice::ReadOnly))
        load = QString(average.readAll()).section(' ', 0, 2);
    return QString("%1, %2 logical cores, %3 GiB; load average at the start %4")
        .arg(model)
        .arg(std::thread::hardware_concurrency())
        .arg(memory)
        .arg(load);
}

class Table {
public:
    explicit Table(double floor) : m_floor(floor)
    {
        std::printf("| work | target | measured | seconds | peak memory |\n|---|---|---|---|---|\n");
    }

    void Row(const char* work, const char* target, double seconds, double mebibytes = 0, const QString& note = {})
    {
        const QString measured = seconds < 0 ? QString("failed") : QString("%1 F").arg(seconds / m_floor, 0, 'f', 2);
        Print(work, target, measured + note, seconds, mebibytes);
    }

    /// A whole process: its time and its processor time, both in F.
    void Row(const char* work, const char* target, const ProcessCost& cost, const QString& note = {})
    {
        const QString processor =
            cost.seconds < 0 ? QString() : QString(", %1 F of processor").arg(cost.cpuSeconds / m_floor, 0, 'f', 2);
        Row(work, target, cost.seconds, cost.peakMebibytes, processor + note);
    }

    void Print(const char* work, const char* target, const QString& measured, double seconds, double mebibytes)
    {
        const QString memory = mebibytes > 0 ? QString("%1 MiB").arg(mebibytes, 0, 'f', 0) : QString();
        const QString time = seconds >= 0 ? QString::number(seconds, 'f', 3) : QString();
        std::printf("| %s | %s | %s | %s | %s |\n", work, target, qPrintable(measured), qPrintable(time),
                    qPrintable(memory));
        std::fflush(stdout);
    }

private:
    double m_floor;
};

Options ParseOptions(const QStringList& arguments)
{
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--quick")
            options.quick = true;
        else if (arguments[i] == "--keep" && i + 1 < arguments.size())
            options.keep = arguments[++i];
        else if (arguments[i] == "--repeats" && i + 1 < arguments.size())
            options.repeats = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == "--digests" && i + 1 < arguments.size())
            options.digests = arguments[++i];
        else if (arguments[i] == "--only" && i + 1 < arguments.size())
            options.only = arguments[++i];
    }
    return options;
}

/// The digest of a file's bytes, with the time of making in the header of every ICC profile it holds left out: the
/// profiles that the program embeds are made afresh in every run.
QByteArray FileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // A profile's header gives its time of making in the 12 bytes before its signature "acsp".
    constexpr int kDateBeforeSignature = 12;
    for (qsizetype at = bytes.indexOf("acsp", kDateBeforeSignature); at >= 0; at = bytes.indexOf("acsp", at + 1))
        bytes.replace(at - kDateBeforeSignature, kDateBeforeSignature, QByteArray(kDateBeforeSignature, '\0'));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

/// Renders every look of the table with the grain's clock held and compares the digests with `file`, or writes them
/// there when it does not exist yet. The exit code: 0 when all match or were written.
int CheckDigests(Bench& bench, const QString& photo, const QString& file)
{
    bench.HoldClock();
    std::vector<std::pair<QString, QByteArray>> digests;
    const auto bulk = [&](const QString& name, const QString& input, const std::vector<LookValues>& looks) {
        if (bench.Bulk(input, bench.PresetFolder(name, looks)).seconds < 0) {
            digests.emplace_back(name, "failed");
            return;
        }
        for (const QFileInfo& output : QDir(bench.Path("out")).entryInfoList(QDir::Files, QDir::Name))
            digests.emplace_back(name + ": " + output.fileName(), FileDigest(output.filePath()));
    };
    bulk("full", photo, {Looks::Full()});
    bulk("gray", photo, {Looks::BlackAndWhite()});
    bulk("focus", photo, {Looks::WithFocus()});
    bulk("blur", photo, {Looks::LensBlur()});
    bulk("tenth", photo, {Looks::Ten()[3]});
    bulk("default", bench.Path("raw"), {LookValues{}});
    bulk("raw full", bench.Path("raw"), {Looks::Full()});
    bulk("plain full", bench.Path("plain"), {Looks::Full()});
    bulk("plain gray", bench.Path("plain"), {Looks::BlackAndWhite()});
    bulk("simple default", bench.Path("simple"), {LookValues{}});
    bulk("simple full", bench.Path("simple"), {Looks::Full()});
    // Several files in one process, two looks each, with a raw among them: each file's source is read while the one
    // before it is still being rendered, which must change nothing.
    const QString several = bench.Path("several");
    if (MakePhotographs(several, 4, 6000, 4000) && QFile::copy(bench.Path("raw/photo.dng"), several + "/photo002b.dng"))
        bulk("several", several, {Looks::Full(), Looks::BlackAndWhite()});
    else
        digests.emplace_back("no photographs", "several");
    for (const auto& [width, height] : {std::pair{1732, 1155}, std::pair{3840, 2160}}) {
        const QString size = QString("%1 x %2").arg(width).arg(height);
        digests.emplace_back("preview full " + size, InProcess::PreviewDigest(Looks::Full(), width, height));
        digests.emplace_back("preview gray " + size, InProcess::PreviewDigest(Looks::BlackAndWhite(), width, height));
        digests.emplace_back("preview focus " + size, InProcess::PreviewDigest(Looks::WithFocus(), width, height));
    }

    QByteArray text;
    for (const auto& [name, digest] : digests)
        text += digest + "  " + name.toUtf8() + '\n';
    QFile stored(file);
    if (!stored.exists()) {
        if (!stored.open(QIODevice::WriteOnly) || stored.write(text) != text.size()) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("Wrote %zu digests to %s\n", digests.size(), qPrintable(file));
        return 0;
    }
    if (!stored.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Cannot read %s\n", qPrintable(file));
        return 1;
    }
    const QList<QByteArray> expected = stored.readAll().split('\n');
    const QList<QByteArray> actual = text.split('\n');
    int differences = 0;
    for (int i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const QByteArray want = i < expected.size() ? expected[i] : QByteArray();
        const QByteArray have = i < actual.size() ? actual[i] : QByteArray();
        if (want != have) {
            ++differences;
            std::printf("differs: %s\n    now: %s\n", want.constData(), have.constData());
        }
    }
    std::printf("%zu pictures, %d differ\n", digests.size(), differences);
    return differences == 0 ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const Options options = ParseOptions(application.arguments());
    QTemporaryDir temporary;
    const QString workPath = options.keep.isEmpty() ? temporary.path() : QDir(options.keep).absolutePath();
    QDir().mkpath(workPath);
    Bench bench(options, workPath);
    if (!temporary.isValid() || !bench.HasApplication()) {
        std::fprintf(stderr, "Needs a temporary folder and the application beside this program's folder.\n");
        return 1;
    }
    static const OwnedGeneralFilter facade = [] {
        SetFilterFactory(CreateFilter);
        return MakeGeneralFilter();
    }();

    std::printf("Machine: %s\n\n", qPrintable(MachineDescription()));
    // The own encoder's JPEG restarts its coder at every row of blocks; cjpeg's, as most cameras' and programs', never.
    const QString photo = bench.Path("photo.jpg");
    const QString plain = bench.Path("plain/photo.jpg");
    const QString dng = bench.Path("raw/photo.dng");
    const QString simpleDng = bench.Path("simple/photo.dng");
    for (const char* folder : {"raw", "plain", "simple"})
        QDir(workPath).mkpath(folder);
    const auto picture = MakePicture(6000, 4000);
    if (!WriteJpeg(*picture, photo) || !WriteCjpegJpeg(*picture, plain) || !WriteDng(6000, 4000, dng) ||
        !WriteDng(6000, 4000, simpleDng, DngKind::Simple)) {
        std::fprintf(stderr, "Cannot write the inputs.\n");
        return 1;
    }

    if (!options.digests.isEmpty())
        return CheckDigests(bench, photo, QFileInfo(options.digests).absoluteFilePath());

    const ProcessCost floor = bench.Floor(plain);
    if (floor.seconds <= 0)
        return 1;
    std::printf("F = %.3f s (vips copy of a 6000 x 4000 JPEG without restart markers at quality 100, best of %d)\n\n",
                floor.seconds, options.repeats);
    Table table(floor.seconds);
    ProcessCost full;
    if (options.Runs("jpeg")) {
        const QString fullPreset = bench.PresetFolder("full", {Looks::Full()});
        full = bench.Bulk(plain, fullPreset);
        table.Row("bulk, one 24 MP JPEG without restart markers (cjpeg), full look, whole process",
                  "0.9 F, 3.5 F of processor, 300 MiB", full);
        table.Row("the same, a JPEG with a restart marker at every row of blocks (own encoder)",
                  "0.9 F, 3.5 F of processor, 300 MiB", bench.Bulk(photo, fullPreset));
    }
    if (options.only.isEmpty()) {
        const ProcessCost gray = bench.Bulk(plain, bench.PresetFolder("gray", {Looks::BlackAndWhite()}));
        table.Row("the same without markers in black and white", "2.5 F", gray);
    }
    if (options.Runs("focus")) {
        const ProcessCost focus = bench.Bulk(plain, bench.PresetFolder("focus", {Looks::WithFocus()}));
        table.Row("the same with clarity 50, sharpening and halation added", "1.5 F, 600 MiB", focus);
    }
    if (options.only.isEmpty()) {
        const ProcessCost presets = bench.Bulk(plain, bench.PresetFolder("ten", Looks::Ten()));
        table.Row("bulk, one 24 MP JPEG without markers with ten presets (a preset)", "2.2 F a preset",
                  presets.seconds / 10, presets.peakMebibytes);
    }

    if (options.Runs("raw")) {
        const QString preset = bench.PresetFolder("default", {LookValues{}});
        for (const auto& [work, file] :
             {std::pair{"bulk, 24 MP Bayer DNG as simple writers make it (16-bit strips, no black, neutral 1 1 1), "
                        "default look",
                        simpleDng},
              std::pair{"the same, a DNG with a black level and a neutral unlike 1", dng}}) {
            const ProcessCost raw = bench.Bulk(QFileInfo(file).path(), preset);
            const ProcessCost dcraw = bench.Dcraw(file);
            table.Print(work, "0.5 x dcraw_emu -w -q 3 -6 -T",
                        raw.seconds > 0 && dcraw.seconds > 0 ? QString("%1 x (%2 F, %3 F of processor; dcraw_emu %4 F)")
                                                                   .arg(raw.seconds / dcraw.seconds, 0, 'f', 2)
                                                                   .arg(raw.seconds / floor.seconds, 0, 'f', 2)
                                                                   .arg(raw.cpuSeconds / floor.seconds, 0, 'f', 2)
                                                                   .arg(dcraw.seconds / floor.seconds, 0, 'f', 2)
                                                             : QString("failed"),
                        raw.seconds, raw.peakMebibytes);
        }
    }
    double idle = -1;
    if (options.only.isEmpty()) {
        table.Row("slider moved to new 2 MP preview, full look, source cached", "0.03 F",
                  InProcess::Preview(Looks::Full(), options.repeats * 3, 1732, 1155));
        table.Row("the same at a full-screen 3840 x 2160 preview", "0.1 F",
                  InProcess::Preview(Looks::Full(), options.repeats * 3, 3840, 2160));
        table.Row("30 preset thumbnails", "1 F", InProcess::Thumbnails(FactoryPresets(30), options.repeats));
    }
    if (options.Runs("start")) {
        const auto [start, idleShare] = bench.StartAndIdle();
        idle = idleShare;
        table.Row("start to a usable window, with the factory presets", "1 F", start);
    }
    if (options.Runs("blur")) {
        table.Row("lens blur, default region, amount 30: 2 MP preview", "2 F",
                  InProcess::Preview(Looks::LensBlur(), options.repeats, 1732, 1155));
        const ProcessCost blur = bench.Bulk(plain, bench.PresetFolder("blur", {Looks::LensBlur()}));
        table.Row("lens blur, default region, amount 30: 24 MP render", "1.5 F, 600 MiB", blur);
    }
    if (options.only.isEmpty()) {
        if (!options.quick) {
            const QString large = bench.Path("large/photo.jpg");
            QDir(workPath).mkpath("large");
            if (WriteCjpegJpeg(*MakePicture(12000, 8000), large)) {
                const ProcessCost big = bench.Bulk(bench.Path("large"), bench.PresetFolder("large", {Looks::Full()}));
                table.Print("96 MP against 24 MP", "4.4 times the time",
                            big.seconds > 0 && full.seconds > 0
                                ? QString("%1 times").arg(big.seconds / full.seconds, 0, 'f', 2)
                                : QString("failed"),
                            big.seconds, big.peakMebibytes);
            }
            QDir(bench.Path("large")).removeRecursively();
        }
    }

    // Different photographs, each its own crop of a scaled system background, which the cache cannot share.
    const int fileCount = options.quick ? 10 : 100;
    const QString many = bench.Path("many");
    const QString first = bench.Path("first");
    const bool made = (options.Runs("folder") || options.Runs("bulk")) && MakePhotographs(many, fileCount, 6000, 4000);
    if (options.Runs("bulk") && made && QDir().mkpath(first) &&
        QFile::copy(many + "/photo000.jpg", first + "/photo000.jpg")) {
        const QString one = bench.PresetFolder("one", {Looks::Full()});
        const ProcessCost single = bench.Bulk(first, one);
        const ProcessCost all = bench.Bulk(many, one, 1);
        table.Row(
            qPrintable(QString("bulk over %1 different 24 MP photographs, one preset, one process").arg(fileCount)),
            "80 F in all, memory flat", all,
            QString("; %1 MiB for the first alone").arg(single.peakMebibytes, 0, 'f', 0));
    } else if (options.Runs("bulk")) {
        table.Print("bulk over different photographs", "80 F in all, memory flat", "no photographs", -1, 0);
    }
    // The same photographs in the browser, mixed as they come from cameras and programs, with raw files among them.
    const int rawCount = fileCount / 5;
    const QString work =
        QString("the window on a folder of %1 24 MP JPEGs (half with restart markers, half with Exif thumbnails) and "
                "%2 DNGs, from the start until every grid thumbnail is shown")
            .arg(fileCount)
            .arg(rawCount);
    if (!options.Runs("folder")) {
    } else if (made && MixPhotographs(many, {simpleDng, dng}, rawCount)) {
        const FolderFill fill = bench.Browse(many, fileCount + rawCount);
        const double perPhotograph = fill.seconds / (fileCount * floor.seconds);
        table.Print(qPrintable(work), "0.2 F a photograph, no hold-up over 100 ms",
                    fill.seconds < 0 ? QString("failed: %1 of %2 shown").arg(fill.shown).arg(fileCount + rawCount)
                                     : QString("%1 F a photograph; longest hold-up %2 ms; all final after %3 F a "
                                               "photograph")
                                           .arg(perPhotograph, 0, 'f', 3)
                                           .arg(fill.longestHold * 1000, 0, 'f', 0)
                                           .arg(fill.finalSeconds / (fileCount * floor.seconds), 0, 'f', 3),
                    fill.seconds, 0);
    } else {
        table.Print(qPrintable(work), "0.2 F a photograph, no hold-up over 100 ms", "no photographs", -1, 0);
    }
    QDir(many).removeRecursively();
    if (!options.only.isEmpty())
        return 0;

    table.Print("an idle window", "under 1 % of a core",
                idle < 0 ? QString("failed") : QString("%1 % of a core").arg(idle * 100, 0, 'f', 2), -1, 0);
    return 0;
}
