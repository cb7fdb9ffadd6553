// The application as the filter plug-in's server, spoken to by a plug-in that the test plays itself, so that it can
// say what no sound plug-in would.

#include "FrameworkLib/params/Keys.h"
#include "ipclib/BlockView.h"
#include "ipclib/LinkFiles.h"
#include "ipclib/ParameterBlob.h"
#include "ipclib/ServerProxy.h"
#include "support/ProgramRun.h"

#include <QDir>

#include <chrono>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

constexpr IntRect kLayer{0, 0, 64, 48};

// Layer and document share one area, so a case that passes a bad `area` spoils both. The defaults
// describe a layer that opens a window.
msgSendOneImage LayerMessage(const IntRect& area = kLayer, int bytesPerChannel = 1,
                             const PixelOrganization& layout = PixelOrganization::RGB())
{
    msgSendOneImage message;
    message.bytesPerChannel = static_cast<std::uint8_t>(bytesPerChannel);
    message.layerArea = message.documentArea = WireRect::From(area);
    message.layout = ToWireLayout(layout);
    return message;
}

QStringList LinkFolder()
{
    return QDir(QString::fromStdString(IPCGetSharedMemoryDir())).entryList(QDir::Files);
}

/// The semaphores of every link that has `serverName`.
QStringList Semaphores(const std::string& serverName)
{
    return QDir("/dev/shm").entryList({QString::fromStdString("sem.ovipc*" + serverName + "*")}, QDir::System);
}

/// The plug-in's end of one link to a freshly started application.
class PlugIn {
public:
    // The handlers are registered before `connect` starts the application, so that no callback can
    // arrive before there is one to take it. Requests for pixels are answered with a default
    // response; a progress report is taken without an answer.
    PlugIn()
    {
        m_link.mapSelectorToFunction<msgOnCancel>([this](auto&) {
            m_cancelled = true;
            m_link.stopServing();
        });
        m_link.mapSelectorToFunction<msgReadScaledInputPixels>(
            [this](auto&) { m_link.sendResponse(msgReadScaledInputPixelsResponse{}); });
        m_link.mapSelectorToFunction<msgReadScaledMaskPixels>(
            [this](auto&) { m_link.sendResponse(msgReadScaledMaskPixelsResponse()); });
        m_link.mapSelectorToFunction<msgProgressAndAbort>([](auto&) {});

        // Runs inside `connect`, which supplies the arguments. The application becomes a child of
        // this test, so that ExitCode can see how it ends; 0 stands for a start that failed.
        m_link.connect([this](const QStringList& arguments) {
            m_application.setProcessEnvironment(ProgramEnvironment());
            m_application.start(BuildPath("testbin/scripted_velumine"), arguments);
            return m_application.waitForStarted() ? static_cast<int>(m_application.processId()) : 0;
        });
    }

    ServerProxy& Link() { return m_link; }

    /// Serves the application until it cancels, for at most `limit`.
    bool WaitForCancel(milliseconds limit = 30s)
    {
        const auto deadline = steady_clock::now() + limit;
        try {
            // Whatever ends the serving, the answer is `m_cancelled`: false when the deadline
            // passes or the link breaks first, true when the cancel came before. The flag is not
            // reset, so one object is good for one cancel.
            m_link.serveCallbacksUntilDone([&] {
                if (steady_clock::now() > deadline)
                    m_link.stopServing();
            });
        } catch (const std::exception&) {
            // The application has gone.
        }
        return m_cancelled;
    }

    /// The exit code once the application has ended by itself, or -1 when it is still running after `limit`.
    int ExitCode(milliseconds limit = 30s)
    {
        // A crash gives -1 as well as a timeout. An application that itself exits with -1 is not
        // confused with either, as the system keeps only the low eight bits and reports 255.
        if (!m_application.waitForFinished(static_cast<int>(limit.count())))
            return -1;
        // Standard error is collected here alone, so Errors() stays empty until this has seen the
        // application end.
        m_errors = m_application.readAllStandardError();
        m_output += m_application.readAllStandardOutput();
        return m_application.exitStatus() == QProcess::NormalExit ? m_application.exitCode() : -1;
    }

    /// What the application wrote to standard error; a sanitiser's report fails the test.
    QString Errors() const
    {
        EXPECT_FALSE(m_errors.contains("Sanitizer")) << m_errors.toStdString();
        return m_errors;
    }
    // Rests on the text that the scripted window prints, so it has its final answer only after the
    // application has ended.
    bool WindowOpened() { return Output().contains("kind 3, images 1"); }

    /// What the window has printed so far.
    QString Output()
    {
        // Reading empties the process's buffer, so the pieces are added up; an assignment would
        // lose what an earlier call or ExitCode took.
        m_output += m_application.readAllStandardOutput();
        return m_output;
    }

    /// What the application has left of its own end of the link: its queues, conditions and buffers.
    QStringList ApplicationsLinkFiles() const
    {
        // The test still holds its own end of the link when this is called, so the names of that
        // end are built here and left out of the result. They are the two queues with this
        // process's number, each with its conditions.
        QStringList ours;
        for (const auto& queue :
             {m_link.requestQueueName(ProxyBase::processId()), m_link.responseQueueName(ProxyBase::processId())}) {
            for (const char* suffix : {"", "_sentCond", "_receivedCond"})
                ours << QString::fromStdString(queue + suffix);
        }
        QStringList left;
        for (const QString& name : LinkFolder()) {
            if (!ours.contains(name))
                left << name;
        }
        // Semaphores are told apart by the process number in front of "_mutex": those with this
        // test's number belong to the plug-in's end.
        for (const QString& semaphore : Semaphores(m_link.serverName())) {
            if (!semaphore.contains(QString::number(ProxyBase::processId()) + "_mutex"))
                left << semaphore;
        }
        return left;
    }

private:
    QProcess m_application; // Outlives the link, whose end tells the application to quit.
    ServerProxy m_link;
    bool m_cancelled = false;
    QString m_output;
    QString m_errors;
};

// Gives each test the same script and looks afterwards whether the link's folder is empty. A
// PlugIn is local to the test's body, so it is gone before the destructor checks.
class RemoteHostAdapter : public testing::Test {
protected:
    RemoteHostAdapter() { qputenv("WINDOW_SCRIPT", "cancel"); }

    ~RemoteHostAdapter() override
    {
        EXPECT_EQ(LinkFolder(), QStringList());
        // What a test chose for the programs it starts reaches no later test.
        for (const auto& [name, value] : m_environment)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    // Members are initialised before the constructor's body and before the test, so these are the
    // values from outside. A variable that a test newly sets for its programs has to be added here
    // to be put back.
    const std::pair<const char*, std::optional<QByteArray>> m_environment[2] = {
        {"QT_QPA_PLATFORM", Variable("QT_QPA_PLATFORM")}, {"LSAN_OPTIONS", Variable("LSAN_OPTIONS")}};

    static std::optional<QByteArray> Variable(const char* name)
    {
        // Keeps an unset variable apart from one that is set to nothing, so that the destructor
        // can unset it again instead of leaving it empty.
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
};

} // namespace

// Each case gets a fresh application and the same three messages. A refused layer does not break
// the link: the cancel still comes and the exit code is 0, so only the window's output tells the
// cases apart.
TEST_F(RemoteHostAdapter, OpensNoWindowOnALayerThatCannotBe)
{
    const struct {
        const char* what;
        msgSendOneImage message;
        bool opens;
    } cases[] = {
        {"a sound layer", LayerMessage(), true},
        {"a sound grey layer", LayerMessage(kLayer, 2, PixelOrganization::Gray()), true},
        {"inverted", LayerMessage({0, 0, -64, 48}), false},
        {"empty", LayerMessage({0, 0, 64, 0}), false},
        {"away from the origin", LayerMessage({5, 5, 64, 48}), false},
        {"too long", LayerMessage({0, 0, 300'001, 1}), false},
        {"three bytes deep", LayerMessage(kLayer, 3), false},
        {"four bytes deep", LayerMessage(kLayer, 4), false},
        {"in CMYK", LayerMessage(kLayer, 1, PixelOrganization(ColorModel::CMYK, 4)), false},
        {"grey in three channels", LayerMessage(kLayer, 1, PixelOrganization(ColorModel::Gray, 3)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlugIn plugIn;
        plugIn.Link().sendMessage(msgSendEnvironment{});
        plugIn.Link().sendMessage(c.message);
        plugIn.Link().sendMessage(msgShowUI{});
        EXPECT_TRUE(plugIn.WaitForCancel());

        plugIn.Link().disconnect();
        EXPECT_EQ(plugIn.ExitCode(), 0) << plugIn.Errors().toStdString();
        EXPECT_EQ(plugIn.WindowOpened(), c.opens);
        EXPECT_EQ(plugIn.ApplicationsLinkFiles(), QStringList());
    }
}

// The second case sends no environment at all, which is what brings out the default colours. The
// whole output is compared, so one more line from the window would fail the test as well.
TEST_F(RemoteHostAdapter, GivesTheEditorsColoursAndTheDefaultOneUntilItHasSaidThem)
{
    msgSendEnvironment environment;
    environment.foreground = {10, 20, 30, 255};
    environment.background = {200, 100, 0, 255};
    for (const auto& [said, colours] :
         {std::pair(std::optional(environment), "foreground RGB: 10 20 30 , background RGB: 200 100 0 "),
          {std::nullopt, "foreground RGB: 192 192 192 , background RGB: 192 192 192 "}}) {
        SCOPED_TRACE(colours);
        PlugIn plugIn;
        if (said)
            plugIn.Link().sendMessage(*said);
        plugIn.Link().sendMessage(LayerMessage());
        plugIn.Link().sendMessage(msgShowUI{});
        EXPECT_TRUE(plugIn.WaitForCancel());
        plugIn.Link().disconnect();
        EXPECT_EQ(plugIn.ExitCode(), 0) << plugIn.Errors().toStdString();
        EXPECT_EQ(plugIn.Output(), QString("kind 3, images 1, ") + colours + '\n');
    }
}

// Takes one link through the whole exchange: parameters in, their size, the parameters out again
// into three buffers, and the data for a new layer. No window is asked for, so the run ends by the
// disconnect and not by a cancel.
TEST_F(RemoteHostAdapter, WritesParametersOnlyIntoABufferOfTheirSize)
{
    PlugIn plugIn;
    ServerProxy& link = plugIn.Link();
    link.sendMessage(msgSendEnvironment{});
    link.sendMessage(LayerMessage());

    {
        const std::vector<std::uint8_t> sent = FlattenParameters({{Key::SettingName, QString("Evening")}});
        IPCMemoryBuffer given("SetParams", std::to_string(ProxyBase::processId()), static_cast<int>(sent.size()), true);
        std::ranges::copy(sent, given.GetAddress());
        msgSetParameters set;
        set.bufferName.Set(given.FullName());
        // The response is awaited inside the block, so that the buffer still exists while the
        // application reads it. With a plain sendMessage it could be gone by then.
        link.callRemoteFunction<msgSetParametersResponse>(set);
    }

    // Asked for, and not taken from `sent`, because the application holds more than it was given:
    // CreateNewLayer comes back below although only SettingName went in.
    const int size = link.callRemoteFunction<msgGetParametersSizeResponse>(msgGetParametersSize{}).size;
    ASSERT_GT(size, 0);
    // One byte too few and one too many come first, so that the right size also shows that a
    // refusal leaves the link and the parameters usable. For a size of 100 the order is 99, 101,
    // 100.
    for (const int bufferSize : {size - 1, size + 1, size}) {
        SCOPED_TRACE(bufferSize);
        IPCMemoryBuffer taken("GetParams", std::to_string(ProxyBase::processId()), bufferSize, true);
        msgGetParameters get;
        get.bufferName.Set(taken.FullName());
        const int result = link.callRemoteFunction<msgGetParametersResponse>(get).result;
        if (bufferSize != size) {
            EXPECT_EQ(result, -1);
            // The refusal has to come before anything is written, so the buffer must still be all
            // zeros; a result of -1 after a partial copy would not do.
            EXPECT_TRUE(std::ranges::all_of(taken.Bytes(), [](std::uint8_t byte) { return byte == 0; }));
            continue;
        }
        ASSERT_EQ(result, 0);
        const SettingsMap settings = UnflattenParameters(taken.Bytes());
        EXPECT_EQ(settings.at(Key::SettingName), SettingValue(QString("Evening")));
        EXPECT_EQ(settings.at(Key::CreateNewLayer), SettingValue(1));
    }

    const auto layer = link.callRemoteFunction<msgGetNewLayerParametersResponse>(msgGetNewLayerParameters{});
    EXPECT_EQ(layer.productName.Get(), "Velumine");
    EXPECT_EQ(layer.filterId.Get(), "Velumine 7 Orvella");
    EXPECT_EQ(std::tuple(layer.above, layer.copy, layer.duplicate), std::tuple(1, 0, 1));
    // The name ends in the setting name sent above, which ties this answer to the parameters that
    // were set.
    EXPECT_TRUE(layer.layerName.Get().endsWith("Evening")) << layer.layerName.Get().toStdString();

    link.disconnect();
    EXPECT_EQ(plugIn.ExitCode(), 0) << plugIn.Errors().toStdString();
    EXPECT_EQ(plugIn.ApplicationsLinkFiles(), QStringList());
}

TEST_F(RemoteHostAdapter, ARecordThatCannotBeServedEndsTheRunAsAnErrorAtItsEntryAndLeavesNoTraces)
{
    // Wraps a message of any type in a function that holds its own copy, so that messages of
    // different types fit into one list.
    const auto send = [](auto message) { return [message](ServerProxy& link) { link.sendMessage(message); }; };
    msgSetParameters outside;
    outside.bufferName.Set("../run/x");
    msgSetParameters missing;
    missing.bufferName.Set("SetParams0");
    msgGetParameters unterminated;
    unterminated.bufferName.bytes.fill('a');
    msgSendOneImage profile = LayerMessage();
    profile.profileBufferName.Set("nosuchprofile");
    msgBase unknown{static_cast<msgBase::enSelector>(26)};

    const std::pair<const char*, std::function<void(ServerProxy&)>> cases[] = {
        {"a buffer outside the link's folder", send(outside)},
        {"a buffer that is not there", send(missing)},
        {"an unterminated buffer name", send(unterminated)},
        {"a profile that is not there", send(profile)},
        {"an unknown selector", send(unknown)},
    };
    for (const auto& [what, say] : cases) {
        SCOPED_TRACE(what);
        // A new application for each case, since the bad record ends it. Nothing here disconnects
        // before the exit code is asked for: the application has to end by itself.
        PlugIn plugIn;
        plugIn.Link().sendMessage(msgSendEnvironment{});
        say(plugIn.Link());
        // The exit code -1, and the alert of the program's entry, which goes to standard error without a screen.
        EXPECT_EQ(plugIn.ExitCode(), 255);
        EXPECT_EQ(plugIn.Errors(), "Orvella: A general error occurred at runtime. Please try again.\n");
        EXPECT_EQ(plugIn.ApplicationsLinkFiles(), QStringList());
    }
}

TEST_F(RemoteHostAdapter, AnApplicationLeftWaitingEndsAfterItsTimeAndTakesTheLinkWithIt)
{
    // Two different times show that the wait follows the message and is not fixed. `start` is
    // taken before the message is sent, so the measured time cannot come out shorter than the
    // application's own wait.
    for (const int seconds : {1, 2}) {
        PlugIn plugIn;
        plugIn.Link().sendMessage(msgSendEnvironment{});
        plugIn.Link().sendMessage(LayerMessage());
        const auto start = steady_clock::now();
        msgDetaching detaching;
        detaching.seconds = seconds;
        plugIn.Link().sendMessage(detaching);
        EXPECT_EQ(plugIn.ExitCode(), 0) << plugIn.Errors().toStdString();
        EXPECT_GE(steady_clock::now() - start, std::chrono::seconds(seconds));
        // This end of the link has not been disconnected yet, so an empty folder means that the
        // application removed the plug-in's files along with its own.
        EXPECT_EQ(LinkFolder(), QStringList());
        EXPECT_EQ(Semaphores(plugIn.Link().serverName()), QStringList());
    }
}

TEST_F(RemoteHostAdapter, AnApplicationWhoseEditorHasGoneEndsWithNobodyToReadWhy)
{
    // With a display the application says why it ends in a message box, which nobody here closes.
    qputenv("LSAN_OPTIONS", ProgramEnvironment().value("LSAN_OPTIONS").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");

    // The editor asks the test to start the application, so that the test sees how it ends.
    int toTest[2];
    // The way back: `toTest` carries the length of the arguments and then their text, and this
    // pipe the number of the process that the test has started.
    int toEditor[2];
    ASSERT_EQ(::pipe(toTest), 0);
    ASSERT_EQ(::pipe(toEditor), 0);
    // The link is made in the child, so that its owner can vanish, while the application is
    // started by the test and can be waited for here.
    const pid_t editor = fork();
    if (editor == 0) {
        ServerProxy link;
        link.connect([&](const QStringList& arguments) {
            const QByteArray text = arguments.join('\n').toUtf8();
            const int size = static_cast<int>(text.size());
            write(toTest[1], &size, sizeof size);
            write(toTest[1], text.constData(), text.size());
            int application = 0;
            // Blocks until the test has started the application, because `connect` needs its
            // process number as the result.
            read(toEditor[0], &application, sizeof application);
            return application;
        });
        link.sendMessage(msgSendEnvironment{});
        link.sendMessage(LayerMessage());
        _exit(0); // As a crash would: nothing is said, nothing tidied.
    }
    // With this copy of the write end closed, an editor that dies early makes the read below
    // return 0 and the test fail, instead of waiting without end.
    close(toTest[1]);
    int size = 0;
    ASSERT_EQ(read(toTest[0], &size, sizeof size), static_cast<ssize_t>(sizeof size));
    QByteArray arguments(size, '\0');
    ASSERT_EQ(read(toTest[0], arguments.data(), arguments.size()), static_cast<ssize_t>(size));
    QProcess application;
    // The arguments travel as one text with line breaks between them, so none of them may hold a
    // line break itself.
    application.start(BuildPath("testbin/scripted_velumine"), QString::fromUtf8(arguments).split('\n'));
    ASSERT_TRUE(application.waitForStarted());
    const int started = static_cast<int>(application.processId());
    write(toEditor[1], &started, sizeof started);
    // Reaps the editor, so that its process number is really gone; a dead child that nobody has
    // waited for is still listed as a process.
    waitpid(editor, nullptr, 0);

    ASSERT_TRUE(application.waitForFinished(40'000));
    EXPECT_EQ(LinkFolder(), QStringList());
    // It says why, and quits as it would by itself.
    EXPECT_EQ(application.readAllStandardError(),
              "Velumine: An unexpected error has occurred.  The filter will now exit.\n");
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(application.exitCode(), 0);
}
