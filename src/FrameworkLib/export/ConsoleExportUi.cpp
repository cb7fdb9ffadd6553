#include "FrameworkLib/export/ConsoleExportUi.h"

#include "ovlib/system/Logger.h"

#include <QTextStream>

#include <algorithm>

namespace {

/// The code units in which the file-name codec keeps the bytes of a name that are no UTF-8: 0xDC00 plus the byte.
constexpr char16_t kFirstKeptByte = 0xDC80;
constexpr char16_t kLastKeptByte = 0xDCFF;
constexpr char16_t kKeptByteBase = 0xDC00;

QString EscapedByte(unsigned char byte)
{
    return "\\x" + QString("%1").arg(byte, 2, 16, QChar('0')).toUpper();
}

/// How the character stands between double quotes.
QString Escaped(QChar c)
{
    switch (const char16_t unit = c.unicode()) {
    case '\\':
    case '"':
        return QString('\\') + c;
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    default:
        if (unit >= kFirstKeptByte && unit <= kLastKeptByte)
            return EscapedByte(static_cast<unsigned char>(unit - kKeptByteBase));
        if (c.category() == QChar::Other_Control) {
            QString bytes;
            for (const char byte : QString(c).toUtf8())
                bytes += EscapedByte(static_cast<unsigned char>(byte));
            return bytes;
        }
        return c;
    }
}

/// In double quotes, so that the name's bytes can be told from what is printed: a backslash, a double quote, a line
/// break, a tab and a carriage return are escaped as in C, each other control character and each byte that is no UTF-8
/// as \xFF, byte by byte.
QString Quoted(const QString& name)
{
    QString quoted("\"");
    for (const QChar c : name)
        quoted += Escaped(c);
    return quoted + '"';
}

/// A line break or a tab, or any other character that would not show as itself on a terminal.
bool HoldsControlCharacters(const QString& text)
{
    return std::ranges::any_of(text, [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

void ConsoleExportUi::ReportStarting(const QString& target)
{
    LogMessage(Quoted(target));
}

void ConsoleExportUi::ReportWritten(const QString& target)
{
    // One name a line, as the file system has it; only a name that would break the line is quoted.
    QTextStream(stdout) << (HoldsControlCharacters(target) ? Quoted(target) : target) << Qt::endl;
}

void ConsoleExportUi::ReportSkipped(const QString&, const QString& reason)
{
    // The reason names the file.
    ReportFailure(reason);
}

void ConsoleExportUi::ReportFailure(const QString& message)
{
    QTextStream(stderr) << QString(message).remove('\n') << Qt::endl;
}
