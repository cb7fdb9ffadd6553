#pragma once

#include <QStringList>
#include <QtGlobal>

/// While it lives, every message the program logs is appended to a list, in the order logged.
class LoggedMessages {
public:
    explicit LoggedMessages(QStringList& into) : m_before(qInstallMessageHandler(Keep)) { Into() = &into; }
    ~LoggedMessages()
    {
        qInstallMessageHandler(m_before);
        Into() = nullptr;
    }
    LoggedMessages(const LoggedMessages&) = delete;
    LoggedMessages& operator=(const LoggedMessages&) = delete;

private:
    static QStringList*& Into()
    {
        static QStringList* list = nullptr;
        return list;
    }
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& message) { Into()->append(message); }

    QtMessageHandler m_before;
};
