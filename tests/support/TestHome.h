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

/// Empties the home folder and the XDG folders that a `TestHome` made, and the preferences, for a test that must not
/// see what the tests before it in the same process left there.
void EmptyTestHome();

/// Has every test of the process start in an empty home, as each does when it runs alone.
void EmptyTestHomeBeforeEachTest();
