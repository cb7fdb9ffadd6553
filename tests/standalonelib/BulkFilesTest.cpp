/*
 * Drives the built program as a separate process in bulk mode and compares what it prints with
 * what it leaves on disk: names of odd bytes, names that two runs compete for, copies of raw files
 * with their sidecars, and the state after a kill or a termination. A test fills an input and a
 * preset folder below the home folder, then passes them with an output folder as
 * "-bulk=input:presets:output", relative to the home folder. Names that Qt strings cannot carry go
 * through std::filesystem and a shell. Tests that must act on a running program hold a QProcess
 * themselves.
 */
#include "BulkRunTest.h"

#include "raw/fixtures/TestDng.h"
#include "support/Photographs.h"
#include "support/Printers.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <exiv2/exiv2.hpp>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

/// Names as the file system holds them: bytes, which need not be UTF-8.
fs::path Native(const std::string& relative)
{
    // `relative` must not begin with a slash: joining an absolute path would drop the home folder
    // in front of it.
    return fs::path(QFile::encodeName(HomePath("")).toStdString()) / relative;
}

// The counterpart of WriteFile for names given as bytes; neither the name nor the contents pass
// through a QString.
void WriteNamed(const std::string& relative, const QByteArray& bytes)
{
    // An output stream creates no folders, so the parents come first. Folders that exist already
    // are no error.
    fs::create_directories(Native(relative).parent_path());
    std::ofstream(Native(relative), std::ios::binary).write(bytes.constData(), bytes.size());
}

// Lists one folder without descending, hidden entries included. The iterator promises no order,
// hence the set; a missing folder throws, which fails the test.
std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Native(folder)))
        names.insert(entry.path().filename().string());
    return names;
}

// Output is kept as bytes, since decoding it to text would lose a lone 0xE9. The exit code starts
// at -1, which no finished program can report.
struct RawRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

/// Runs the program through the shell, which passes `command`'s bytes on as they stand.
RawRun RunThroughShell(const QByteArray& command, const QProcessEnvironment& environment = ProgramEnvironment())
{
    QProcess shell;
    shell.setWorkingDirectory(HomePath(""));
    shell.setProcessEnvironment(environment);
    // The argument after the script becomes $0, so the program's path needs no escaping. With exec
    // the program takes the shell's place, and the exit code is its own. The shell still parses
    // `command`, so $(...) in it is expanded: the callers keep to ASCII and let printf make the
    // other bytes, which a QString would encode anew.
    shell.start("/bin/sh", {"-c", "exec \"$0\" " + QString::fromLatin1(command), BuildPath("bin/velumine")});
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(shell.waitForFinished(120'000));
    return {shell.exitCode(), shell.readAllStandardOutput(), shell.readAllStandardError()};
}

/// Each test works in a folder of its own in the home folder, with the preset "Warm" in "presets".
class BulkFilesTest : public BulkRunTest {
protected:
    // The home folder is emptied through Qt, which cannot name what is no UTF-8.
    ~BulkFilesTest() override { fs::remove_all(Native("utf")); }

    // Gives the encoded bytes, so that one picture can be written under many names by WriteNamed,
    // which takes bytes and not an image.
    static QByteArray Photograph() { return ReadFile(WritePhotograph("photograph.jpg")); }
};

// Odd bytes reach the program by three ways: found in the input folder, given on the command line,
// and in the name of a preset file.
TEST_F(BulkFilesTest, NamesThatAreNotUtf8AreRenderedAndPrintedAsTheyAre)
{
    SavePreset("utf/presets", "Warm", Look(FilterMode::BlackAndWhite));
    const QByteArray photograph = Photograph();
    // In these names \xe9 and \xea are bytes that begin a longer sequence in UTF-8 but are not
    // followed by one. One of them stands in a folder's name, whose a.jpg still comes out directly
    // in utf/out.
    WriteNamed("utf/in/plain.jpg", photograph);
    WriteNamed("utf/in/caf\xe9.jpg", photograph);
    WriteNamed("utf/in/f\xeates 2003/a.jpg", photograph);
    WriteNamed("utf/in/two\nlines.jpg", photograph);
    WriteNamed("utf/in/tab\there.jpg", photograph);
    WriteNamed("utf/in/\"caf\xe9\"\n\\\x01.jpg", photograph);

    const RawRun run = RunThroughShell("-bulk=utf/in:utf/presets:utf/out");
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, "");
    // One name a line. One that holds a control character is quoted, with its bytes told back: each that is no UTF-8,
    // as each other control character, as \xFF.
    std::multiset<QByteArray> printed;
    // The output ends in a newline, so the split yields an empty last piece: the "" among the
    // expected lines. A multiset shows a line printed twice, yet leaves the order open.
    for (const QByteArray& line : run.output.split('\n'))
        printed.insert(line);
    // The raw literals hold a backslash and a letter, not the control character: the name with a
    // real newline between "two" and "lines" is printed as one line with \n spelled out. The name
    // caf\xe9 holds no control character, so its byte is printed unchanged and unquoted.
    EXPECT_EQ(printed, (std::multiset<QByteArray>{
                           "", "utf/out/plain - Film__Warm.f1s.jpg", "utf/out/caf\xe9 - Film__Warm.f1s.jpg",
                           "utf/out/a - Film__Warm.f1s.jpg", R"("utf/out/two\nlines - Film__Warm.f1s.jpg")",
                           R"("utf/out/tab\there - Film__Warm.f1s.jpg")",
                           R"("utf/out/\"caf\xE9\"\n\\\x01 - Film__Warm.f1s.jpg")"}));
    // Quoting concerns the printed line alone. On disk the names keep their real newline, tab and
    // quotation marks.
    EXPECT_EQ(NamesIn("utf/out"),
              (std::set<std::string>{"plain - Film__Warm.f1s.jpg", "caf\xe9 - Film__Warm.f1s.jpg",
                                     "a - Film__Warm.f1s.jpg", "two\nlines - Film__Warm.f1s.jpg",
                                     "tab\there - Film__Warm.f1s.jpg", "\"caf\xe9\"\n\\\x01 - Film__Warm.f1s.jpg"}));

    // Named directly, through the bytes of the command line.
    const RawRun named = RunThroughShell("\"-bulk=utf/in/caf$(printf '\\351').jpg:utf/presets:utf/named\"");
    EXPECT_EQ(named.exitCode, 0) << named.errors.toStdString();
    // The shell's printf turns octal 351 into the byte 0xE9 (3 * 64 + 5 * 8 + 1 = 233), which must
    // come back unaltered in the printed line.
    EXPECT_EQ(named.output, "utf/named/caf\xe9 - Film__Warm.f1s.jpg\n");
    EXPECT_EQ(NamesIn("utf/named"), std::set<std::string>{"caf\xe9 - Film__Warm.f1s.jpg"});

    // A preset file's name, likewise.
    WriteNamed("utf/latin/Caf\xe9.f1s", ReadFile(HomePath("utf/presets/Warm.f1s")));
    const RawRun preset = RunThroughShell("-bulk=utf/in/plain.jpg:utf/latin:utf/latin-out");
    EXPECT_EQ(preset.exitCode, 0) << preset.errors.toStdString();
    // The output is named after the preset's name and category inside the file. The bytes were
    // copied from Warm.f1s, so Caf\xe9.f1s still yields "Film__Warm".
    EXPECT_EQ(preset.output, "utf/latin-out/plain - Film__Warm.f1s.jpg\n");
}

// Both runs want the same 24 names, 12 photographs by 2 presets. A run that finds a name taken
// must move on to a numbered one, even when the other run took it a moment before.
TEST_F(BulkFilesTest, TwoRunsIntoOneFolderNumberTheNamesTheOtherTook)
{
    SavePreset("two/presets", "Warm", Look(FilterMode::BlackAndWhite));
    constexpr int kPhotographs = 12;
    for (int i = 0; i < kPhotographs; ++i)
        WritePhotograph(QString("two/in/%1.png").arg(i, 2, 10, QChar('0')));
    SavePreset("two/presets", "Cool", Look(FilterMode::ColorFilm));

    // Both are started before either is waited for, or the second would meet a finished folder and
    // no competition.
    QProcess runs[2];
    for (QProcess& run : runs) {
        run.setWorkingDirectory(HomePath(""));
        run.setProcessEnvironment(ProgramEnvironment());
        run.start(BuildPath("bin/velumine"), {"-bulk=two/in:two/presets:two/out"});
    }
    QStringList written;
    for (QProcess& run : runs) {
        ASSERT_TRUE(run.waitForFinished(120'000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        const QStringList lines = QString(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 2 * kPhotographs);
        written += lines;
    }
    // The lines were gathered run by run, so they are sorted before they are compared with the
    // folder. A file written over would leave two equal lines for one file, and the lists would
    // differ.
    written.sort();
    QStringList files = Files("two/out");
    for (QString& file : files)
        file.prepend("two/out/");
    EXPECT_EQ(written, files) << "each file written once, by the run that names it";
    // 12 photographs by 2 presets by 2 runs: 48 files.
    EXPECT_EQ(files.size(), 4 * kPhotographs);
}

// Follows raw files whose names collide. Each one's TIFF, raw copy and sidecar must go together
// under numbers of their own, and a source without a successful rendering must not be copied.
TEST_F(BulkFilesTest, EachRenderingOfARawFileHasItsOwnSourceBesideIt)
{
    SavePreset("raw/presets", "Warm", Look(FilterMode::BlackAndWhite));
    // Two cards' first photographs, each with its own rating.
    TestDng first, second;
    // Other pixels here, and the 1 and 2 in the sidecars below, set the two sources apart. With
    // equal bytes, a copy of the wrong one would pass the comparison.
    second.scene = [](int, int) { return TestRgb{3000, 9000, 15000}; };
    for (const char* card : {"raw/cards/1", "raw/cards/2"})
        QDir().mkpath(HomePath(card));
    const QString firstRaw = first.Write(HomePath("raw/cards/1/IMG_0001.dng"));
    const QString secondRaw = second.Write(HomePath("raw/cards/2/IMG_0001.dng"));
    const QString firstSidecar =
        WriteFile(firstRaw + ".xmp", "<x:xmpmeta xmlns:x='adobe:ns:meta/'><!-- 1 --></x:xmpmeta>");
    const QString secondSidecar =
        WriteFile(secondRaw + ".xmp", "<x:xmpmeta xmlns:x='adobe:ns:meta/'><!-- 2 --></x:xmpmeta>");
    // A preset whose rendering fails, after one whose rendering stands.
    SavePreset("raw/presets", "Zero", Look(FourCC("none")));

    // "Zero" carries an unknown filter mode and fails for both raw files, while "Warm" succeeds.
    // One good rendering is enough for the source to be copied, and the failures still make the
    // exit code 1.
    const ProgramRun run = Bulk("raw/cards:raw/presets:raw/out");
    EXPECT_EQ(run.exitCode, 1);
    // Each copy as it is put in place, after the first rendering that stands for it.
    EXPECT_EQ(run.output, "raw/out/IMG_0001 - Film__Warm.f1s.tiff\nraw/out/IMG_0001.dng\nraw/out/IMG_0001.dng.xmp\n"
                          "raw/out/IMG_0001 - Film__Warm.f1s (2).tiff\nraw/out/IMG_0001 (2).dng\n"
                          "raw/out/IMG_0001 (2).dng.xmp\n");
    // The number goes before the whole ".dng.xmp", so that the sidecar still matches "IMG_0001
    // (2).dng"; in a rendering it goes before the last extension, after ".f1s".
    const std::pair<QString, QString> copies[] = {
        {"IMG_0001.dng", firstRaw},
        {"IMG_0001.dng.xmp", firstSidecar},
        {"IMG_0001 (2).dng", secondRaw},
        {"IMG_0001 (2).dng.xmp", secondSidecar},
    };
    for (const auto& [copy, source] : copies)
        EXPECT_EQ(ReadFile(HomePath("raw/out/") + copy), ReadFile(source)) << copy.toStdString();
    // Two renderings, two raw copies and two sidecars; the failed preset adds no file.
    EXPECT_EQ(Files("raw/out").size(), 6);

    // A source of which no rendering stands leaves no copy behind.
    SavePreset("raw/failing", "Zero", Look(FourCC("none")));
    EXPECT_EQ(Bulk("raw/cards/1:raw/failing:raw/none").exitCode, 1);
    EXPECT_EQ(Files("raw/none"), QStringList());

    // Terminated as soon as the first file is written, with photographs still to come: the copies that came with it
    // are listed too.
    QDir().mkpath(HomePath("raw/long"));
    ASSERT_TRUE(QFile::copy(firstRaw, HomePath("raw/long/IMG_0001.dng")));
    ASSERT_TRUE(QFile::copy(firstSidecar, HomePath("raw/long/IMG_0001.dng.xmp")));
    // Large photographs by two presets keep the run busy long enough for the signal to arrive
    // before it is done.
    for (int i = 0; i < 6; ++i)
        WritePhotograph(QString("raw/long/later %1.jpg").arg(i), {1600, 1200});
    QProcess terminated;
    terminated.setWorkingDirectory(HomePath(""));
    terminated.setProcessEnvironment(ProgramEnvironment());
    terminated.start(BuildPath("bin/velumine"), {"-bulk=raw/long:raw/presets:raw/terminated"});
    ASSERT_TRUE(terminated.waitForReadyRead(60'000));
    // Sends SIGTERM, which a program can handle, unlike the SIGKILL of a later test.
    terminated.terminate();
    ASSERT_TRUE(terminated.waitForFinished(60'000));
    // 128 + 15 = 143, the shell's convention for an end by SIGTERM, here returned by the program
    // as its own exit code.
    EXPECT_EQ(terminated.exitCode(), 128 + SIGTERM);
    QStringList printed = QString(terminated.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    printed.sort();
    QStringList files = Files("raw/terminated");
    for (QString& file : files)
        file.prepend("raw/terminated/");
    // Equality works both ways: no file in the folder goes unprinted, and no printed name lacks
    // its file.
    EXPECT_EQ(printed, files);
    // The sidecar comes last in its group, so its presence shows that the group was completed
    // although the signal came after the first line.
    EXPECT_TRUE(files.contains("raw/terminated/IMG_0001.dng.xmp")) << files.join(' ').toStdString();
}

/// A copy of a raw file whose name, or either name of its sidecar, another file has, would find that file's sidecar or
/// none.
TEST_F(BulkFilesTest, ARawFileIsCopiedUnderANameWhoseSidecarNamesAreFree)
{
    SavePreset("names/presets", "Warm", Look(FilterMode::BlackAndWhite));
    // A sidecar of x.dng may be called x.dng.xmp or x.xmp, and either one in the output folder
    // rules out the name x.dng. In "short-long" the source's own x.xmp would be free there, but a
    // copy named x.dng would stand beside the foreign x.dng.xmp; raw file and sidecar therefore
    // both become "x (2)".
    const struct {
        const char* name;
        const char* sidecar; ///< The source's, beside it; none when empty.
        const char* foreign; ///< What the output folder holds already.
        QStringList copied;  ///< What the run puts beside the rendering.
    } cases[] = {
        {"none-long", "", "x.dng.xmp", {"x (2).dng"}},
        {"none-short", "", "x.xmp", {"x (2).dng"}},
        {"short-long", "x.xmp", "x.dng.xmp", {"x (2).dng", "x (2).xmp"}},
        {"long-short", "x.dng.xmp", "x.xmp", {"x (2).dng", "x (2).dng.xmp"}},
    };
    for (const auto& test : cases) {
        const QString folder = QString("names/") + test.name;
        QDir().mkpath(HomePath(folder + "/in"));
        const QString raw = TestDng().Write(HomePath(folder + "/in/x.dng"));
        // Stays empty when the case has no sidecar, which later skips the comparison of
        // `copied[1]`.
        QByteArray sidecar;
        if (*test.sidecar) {
            sidecar = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><!-- own --></x:xmpmeta>";
            WriteFile(HomePath(folder + "/in/" + test.sidecar), sidecar);
        }
        WriteFile(HomePath(folder + "/out/" + test.foreign), "another file's sidecar");

        const ProgramRun run = Bulk(folder + "/in:names/presets:" + folder + "/out");
        EXPECT_EQ(run.exitCode, 0) << test.name << run.errors.toStdString();
        QString expected = folder + "/out/x - Film__Warm.f1s.tiff\n";
        // `copied` is in the order of printing: the raw file at index 0, its sidecar, if there is
        // one, at index 1.
        for (const QString& copy : test.copied)
            expected += folder + "/out/" + copy + '\n';
        EXPECT_EQ(run.output, expected) << test.name;
        EXPECT_EQ(ReadFile(HomePath(folder + "/out/" + test.copied[0])), ReadFile(raw)) << test.name;
        if (!sidecar.isEmpty()) {
            EXPECT_EQ(ReadFile(HomePath(folder + "/out/" + test.copied[1])), sidecar) << test.name;
        }
        EXPECT_EQ(ReadFile(HomePath(folder + "/out/" + test.foreign)), "another file's sidecar") << test.name;
        // The two besides the copies are the rendering and the foreign sidecar: "none-long" ends
        // with 1 + 2 = 3 files, "short-long" with 2 + 2 = 4.
        EXPECT_EQ(Files(folder + "/out").size(), test.copied.size() + 2) << test.name;
    }
}

TEST_F(BulkFilesTest, AKilledCopyOfARawFileLeavesNothingThatTheNextRunDoesNotClear)
{
    SavePreset("kill/presets", "Warm", Look(FilterMode::BlackAndWhite));
    // Large enough that its copy takes a while; on a file system whose temporary files have names.
    TestDng large;
    // 6000 by 4000 gives 24 million pixels.
    large.width = 6000;
    large.height = 4000;
    QDir().mkpath(HomePath("kill/in"));
    large.Write(HomePath("kill/in/large.dng"));
    // Both the killed run and the one that clears up after it get this environment, so they treat
    // temporary files alike.
    const QProcessEnvironment environment =
        WithPreload(ProgramEnvironment(), BuildPath("testbin/libno_unnamed_files.so"));

    QDir().mkpath(HomePath("kill/out"));
    QProcess run;
    run.setWorkingDirectory(HomePath(""));
    run.setProcessEnvironment(environment);
    run.start(BuildPath("bin/velumine"), {"-bulk=kill/in:kill/presets:kill/out"});
    ASSERT_TRUE(run.waitForStarted());
    // Killed as soon as anything shows in the output folder: the copy of the raw file has begun.
    QElapsedTimer clock;
    clock.start();
    // Hidden files count as well, or a temporary file whose name begins with a dot would go
    // unseen. The 60 seconds keep the loop from waiting for ever when nothing appears.
    while (QDir(HomePath("kill/out")).entryList(QDir::Files | QDir::Hidden).isEmpty() && clock.elapsed() < 60'000 &&
           run.state() == QProcess::Running)
        QThread::usleep(200);
    ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
    // Once the process is gone, nothing more can change in the folder.
    run.waitForFinished();
    // Without a file left behind, the next run would have nothing to clear and the test would
    // prove nothing.
    ASSERT_FALSE(QDir(HomePath("kill/out")).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Another input folder: this run does not copy large.dng, so whatever of it remains in the
    // output folder comes from the killed one.
    WritePhotograph("kill/small/a.jpg");
    ASSERT_EQ(RunProgram(BuildPath("bin/velumine"), {"-bulk=kill/small:kill/presets:kill/out"}, environment).exitCode,
              0);
    for (const QString& name : QDir(HomePath("kill/out")).entryList(QDir::Files | QDir::Hidden)) {
        // A whole large.dng may stay, since the kill can come just after the copy was finished. A
        // shortened one, or a file of another name, fails.
        EXPECT_TRUE(name == "a - Film__Warm.f1s.jpg" ||
                    (name == "large.dng" &&
                     ReadFile(HomePath("kill/out/large.dng")) == ReadFile(HomePath("kill/in/large.dng"))))
            << name.toStdString();
    }
}

// 16 photographs by 2 presets are 32 renderings, far from done when the signal comes. Whatever the
// moment, the printed names and the folder must agree.
TEST_F(BulkFilesTest, ATerminatedRunNamesEveryFileThatItPutInPlace)
{
    SavePreset("term/presets", "Warm", Look(FilterMode::BlackAndWhite));
    for (int i = 0; i < 16; ++i)
        WritePhotograph(QString("term/in/%1.jpg").arg(i, 2, 10, QChar('0')), {800, 600});
    SavePreset("term/presets", "Cool", Look(FilterMode::ColorFilm));

    // Terminated at moments spread over the writing of a few files.
    for (int delay = 0; delay < 8; ++delay) {
        // An output folder for each round, so that no file of an earlier round is counted.
        const QString out = QString("term/out%1").arg(delay);
        QProcess run;
        run.setWorkingDirectory(HomePath(""));
        run.setProcessEnvironment(ProgramEnvironment());
        run.start(BuildPath("bin/velumine"), {"-bulk=term/in:term/presets:" + out});
        ASSERT_TRUE(run.waitForReadyRead(60'000)); // The first file is written.
        // Waits 0, 7, 14 and so on up to 49 ms.
        QThread::msleep(static_cast<unsigned long>(delay * 7));
        run.terminate();
        ASSERT_TRUE(run.waitForFinished(60'000));
        // A normal exit means that the program handled the signal and ended by itself; one killed
        // by SIGTERM would be reported as a crash.
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 128 + SIGTERM);

        QStringList printed = QString(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        printed.sort();
        // Hidden files are listed too, so a temporary file left behind would show as a name that
        // was not printed.
        QStringList files = QDir(HomePath(out)).entryList(QDir::Files | QDir::Hidden);
        for (QString& file : files)
            file.prepend(out + '/');
        EXPECT_EQ(printed, files) << "terminated " << delay * 7 << " ms after the first file";
    }
}

TEST_F(BulkFilesTest, EachFileToBeWrittenGoesToTheLogInDoubleQuotes)
{
    SavePreset("log/presets", "Warm", Look(FilterMode::BlackAndWhite));
    WritePhotograph("log/in/a.jpg");
    // Cannot be rendered, yet its output name is expected in the log: the entry tells what was
    // about to be written, not what was.
    WriteFile(HomePath("log/in/broken.jpg"), "junk");
    // Emptied first, so that the whole log can be compared with this run's entries.
    WriteFile(HomePath("velumine.log"), "");
    ASSERT_EQ(Bulk("log/in:log/presets:log/out").exitCode, 1);
    // The log takes each text as it stands, one straight after the other.
    EXPECT_EQ(ReadFile(HomePath("velumine.log")),
              R"("log/out/a - Film__Warm.f1s.jpg""log/out/broken - Film__Warm.f1s.jpg")");
}

// The run applies Plain, Warm and Wide in the order of their names. A look builds up within one
// image and must be dropped before the next one.
TEST_F(BulkFilesTest, PresetsApplyOneOnTopOfTheOtherForEachImage)
{
    SavePreset("stack/presets", "Warm", Look(FilterMode::BlackAndWhite));
    WritePhotograph("stack/in/a.png");
    WritePhotograph("stack/in/b.png");
    // "Plain" sets no look of its own; "Warm" makes a black-and-white picture.
    SavePreset("stack/layered", "Plain", MediaParams());
    SavePreset("stack/layered", "Warm", Look(FilterMode::BlackAndWhite));
    // Sets a vignette and no filter mode, so a grey result can come only from "Warm" before it.
    SavePreset("stack/layered", "Wide", [] {
        MediaParams set;
        set.SetValue(Key::VignetteAmount, 60);
        return set;
    }());

    ASSERT_EQ(Bulk("stack/in:stack/layered:stack/out").exitCode, 0);
    // Saturation runs from 0, pure grey, to 255. The limit of 4 used below leaves room for
    // rounding.
    const auto saturation = [](const QString& name) {
        return QImage(HomePath("stack/out/" + name)).pixelColor(5, 5).saturation();
    };
    // "b" is the telling one: had it begun with the last look of "a", its Plain rendering would be
    // grey.
    for (const char* image : {"a", "b"}) {
        // Each image starts from its own look: the first preset of the second image is not grey.
        EXPECT_GT(saturation(QString(image) + " - Film__Plain.f1s.png"), 100) << image;
        EXPECT_LE(saturation(QString(image) + " - Film__Warm.f1s.png"), 4) << image;
        EXPECT_LE(saturation(QString(image) + " - Film__Wide.f1s.png"), 4) << image << ": the mode of the one before";
    }
    // Shows that the vignette was applied, and that Wide is not just Warm once more.
    EXPECT_NE(QImage(HomePath("stack/out/a - Film__Wide.f1s.png")),
              QImage(HomePath("stack/out/a - Film__Warm.f1s.png")));
}

// Builds a TIFF with transparency, a block of layer data and two descriptive tags, renders it, and
// reads the result back with three independent tools.
TEST_F(BulkFilesTest, ATiffKeepsTheSourcesTagsButNotItsLayers)
{
    SavePreset("tiff/presets", "Warm", Look(FilterMode::BlackAndWhite));
    QImage picture = TestPicture().convertToFormat(QImage::Format_ARGB32);
    // One half-transparent pixel gives the alpha channel something to lose; it is looked up again
    // at the end.
    picture.setPixelColor(3, 3, QColor(10, 20, 30, 128));
    const QString png = WriteImage("picture.png", picture);
    QDir().mkpath(HomePath("tiff/in"));
    ASSERT_EQ(QProcess::execute("vips", {"copy", png, HomePath("tiff/in/layered.tif")}), 0);
    {
        // The block closes the image before another program reads the file.
        const auto image = Exiv2::ImageFactory::open(QFile::encodeName(HomePath("tiff/in/layered.tif")).toStdString());
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        const std::vector<Exiv2::byte> layers(4096, 0x5a);
        Exiv2::DataValue value(Exiv2::undefined);
        value.read(layers.data(), static_cast<long>(layers.size()));
        exif.add(Exiv2::ExifKey("Exif.Image.0x935c"), &value);
        // The type of the assigned value sets the type of the tag: 16-bit unsigned here.
        exif["Exif.Image.Rating"] = uint16_t(4);
        exif["Exif.Image.Artist"] = "Someone";
        image->setExifData(exif);
        image->writeMetadata();
    }
    // Makes sure that the layer data really is in the source, or its absence from the output would
    // say nothing.
    ASSERT_TRUE(RunExifTool(HomePath("tiff/in/layered.tif"), {"-ImageSourceData"}).contains("Binary data 4096 bytes"));

    ASSERT_EQ(Bulk("tiff/in:tiff/presets:tiff/out").exitCode, 0);
    const QString output = HomePath("tiff/out/layered - Film__Warm.f1s.tif");
    // The dash stands for the missing layer data. ExtraSamples 2 is TIFF's code for alpha that is
    // not multiplied into the colours, and the 4 samples are red, green, blue and alpha.
    EXPECT_EQ(RunExifTool(output, {"-ImageSourceData", "-ExtraSamples", "-Rating", "-Artist", "-SamplesPerPixel"}),
              "-|2|4|Someone|4");
    QProcess info;
    info.start("tiffinfo", {output});
    ASSERT_TRUE(info.waitForFinished());
    // libtiff reports tags that do not fit together on standard error; a mention of ExtraSamples
    // there would mean that it disagrees with the number of samples.
    EXPECT_FALSE(info.readAllStandardError().contains("ExtraSamples"));
    QProcess back; // Quietly: libvips warns of the rating's tag, which TIFF does not name.
    back.start("vips", {"copy", output, HomePath("tiff/back.png")});
    ASSERT_TRUE(back.waitForFinished());
    ASSERT_EQ(back.exitCode(), 0);
    EXPECT_EQ(QImage(HomePath("tiff/back.png")).pixelColor(3, 3).alpha(), 128);
}

} // namespace
