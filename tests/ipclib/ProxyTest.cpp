#include "ipclib/ClientProxy.h"
#include "ipclib/ServerProxy.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

/// The application's end in a child process: it counts the brought-to-front messages, and answers the size question
/// with that count, slowly, so that the asking side holds its send mutex a while.
[[noreturn]] void ServeAsTheApplication(const QStringList& arguments)
{
    const auto value = [&](const QString& prefix) {
        for (const QString& argument : arguments) {
            if (argument.startsWith(prefix))
                return argument.mid(prefix.size());
        }
        return QString();
    };
    {
        ClientProxy link(value("-server:").toStdString(), value("-clientpid:").toInt());
        int brought = 0;
        bool quit = false;
        link.mapSelectorToFunction<msgBringToFront>([&](auto&) { ++brought; });
        link.mapSelectorToFunction<msgGetParametersSize>([&](auto&) {
            std::this_thread::sleep_for(300ms);
            msgGetParametersSizeResponse response;
            response.size = brought;
            link.sendResponse(response);
        });
        link.mapSelectorToFunction<msgQuit>([&](auto&) { quit = true; });
        while (!quit && link.isRemoteProcessRunning())
            link.CheckAndServeOneRequest(100ms);
    } // Its own channel goes with it.
    _exit(0);
}

} // namespace

TEST(Proxy, APostWaitsForACallThatHoldsTheLinkInsteadOfBeingDropped)
{
    pid_t application = 0;
    {
        ServerProxy link;
        link.connect([&](const QStringList& arguments) {
            application = fork();
            if (application == 0)
                ServeAsTheApplication(arguments);
            return application;
        });

        std::thread call([&] { link.callRemoteFunction<msgGetParametersSizeResponse>(msgGetParametersSize{}); });
        std::this_thread::sleep_for(50ms); // so that the post comes while the call waits for its reply
        link.postMessage(msgBringToFront{});
        call.join();
        EXPECT_EQ(link.callRemoteFunction<msgGetParametersSizeResponse>(msgGetParametersSize{}).size, 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(application, &status, 0), application);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
