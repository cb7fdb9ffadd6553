#pragma once

#include <QtGlobal>

/// Qt looks for the desktop's runtime folder as it starts, and warns on a machine without a desktop, which is no fault
/// of ours. While it lives, that one message is dropped and every other goes to standard error as usual.
class QuietRuntimeFolderWarning {
public:
    QuietRuntimeFolderWarning();
    ~QuietRuntimeFolderWarning();

    QuietRuntimeFolderWarning(const QuietRuntimeFolderWarning&) = delete;
    QuietRuntimeFolderWarning& operator=(const QuietRuntimeFolderWarning&) = delete;

private:
    QtMessageHandler m_usualHandler;
};
