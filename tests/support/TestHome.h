#pragma once

#include <QTemporaryDir>

/// Points HOME, the XDG folders and the temporary folder of this process and its children at a fresh folder, which
/// goes when the object does.
class TestHome {
public:
    TestHome();

private:
    QTemporaryDir m_root;
};
