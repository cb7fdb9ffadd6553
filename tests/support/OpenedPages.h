#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

/// Takes the addresses that the program hands to the desktop's browser, of local files and of web pages, while it
/// lives: nothing is opened.
class OpenedPages : public QObject {
    Q_OBJECT

public:
    OpenedPages();
    ~OpenedPages() override;

    Q_INVOKABLE void Open(const QUrl& url) { urls << url; }

    QList<QUrl> urls;
};

/// Hides every browser from the program while it lives, so that opening an address fails as where none is installed.
class NoBrowser {
public:
    NoBrowser();
    ~NoBrowser();

private:
    QByteArray m_path, m_browser, m_defaultBrowser;
};
