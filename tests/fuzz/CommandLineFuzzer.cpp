// The command line: the input is the arguments, each ended by a zero byte.

#include "fuzz/FuzzSupport.h"
#include "standalonelib/LaunchOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList arguments;
    for (const QByteArray& argument : InputBytes(data, size).split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    const LaunchOptions options = ParseCommandLine(arguments);
    options.RequestedHostKind();
    options.IsWindowless();
    return 0;
}
