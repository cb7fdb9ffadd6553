/*
 * Makes Qt's locale conversion lossless for names that are not valid UTF-8. In a UTF-8 locale,
 * KeepFileNamesAsBytes replaces the locale codec by one that turns each byte outside a whole
 * sequence into a lone low surrogate, 0xDC00 plus the byte, and turns it back when encoding: 0xFF
 * becomes U+DCFF, then 0xFF again. This is unambiguous because strict decoding never yields a lone
 * surrogate from valid input.
 */
#include "standalonelib/FileNameCodec.h"

#include <QTextCodec>

#include <clocale>

namespace {

constexpr int kUtf8Mib = 106;
constexpr char16_t kEscapeBase = 0xDC00;
constexpr unsigned char kFirstEscaped = 0x80;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

/// The length of the sequence that begins with `lead`, and the range of the byte after it; 0 for a byte that begins
/// none.
struct Sequence {
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
};

Sequence SequenceOf(unsigned char lead)
{
    if (lead < 0x80)
        return {1};
    // 0xC0 and 0xC1 could only begin overlong forms. Decoded, 0xC0 0xAF would become '/' and be
    // written back as the single byte 0x2F, so the name would change.
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F}; // Not the surrogates.
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4};
    // Ends at U+10FFFF, the last code point that a surrogate pair can hold.
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {};
}

/// How many bytes from `at` form a whole UTF-8 sequence: 0 when they do not, -1 when the bytes end before it could.
int WholeSequenceAt(const unsigned char* bytes, int count, int at)
{
    const Sequence sequence = SequenceOf(bytes[at]);
    if (sequence.length == 0)
        return 0;
    for (int i = 1; i < sequence.length; ++i) {
        // Reached only while all bytes so far fit, so -1 means that more input could still
        // complete the sequence. 0xE2 0x41 gives 0 at once.
        if (at + i >= count)
            return -1;
        const unsigned char byte = bytes[at + i];
        const bool fits = i == 1 ? byte >= sequence.low && byte <= sequence.high : IsContinuation(byte);
        if (!fits)
            return 0;
    }
    return sequence.length;
}

char32_t Decode(const unsigned char* bytes, int length)
{
    if (length == 1)
        return bytes[0];
    // The mask drops the length bits of the lead: 0x0F for three bytes. 0xE2 0x82 0xAC gives 0x2,
    // 0x82, then 0x20AC.
    char32_t code = bytes[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (bytes[i] & 0x3F);
    return code;
}

// Does not check for surrogates; convertFromUnicode deals with them before it calls this.
void Encode(char32_t code, QByteArray& out)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

class EscapingUtf8Codec : public QTextCodec {
public:
    QByteArray name() const override { return "x-utf-8-escaping-bytes"; }
    // Differs from kUtf8Mib, so a second call of KeepFileNamesAsBytes does not install another
    // codec.
    int mibEnum() const override { return -kUtf8Mib; }

protected:
    // A sequence that a stream's buffer cuts is kept in the state until the rest comes: up to three bytes in
    // state_data[0], their number in remainingChars. A high surrogate waits there likewise.
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override
    {
        QByteArray bytes;
        if (state && state->remainingChars > 0) {
            for (int i = 0; i < state->remainingChars; ++i)
                bytes += char((state->state_data[0] >> (8 * i)) & 0xFF);
            state->remainingChars = 0;
            state->state_data[0] = 0;
        }
        bytes.append(in, length);

        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        const int count = bytes.size();
        QString text;
        text.reserve(count);
        for (int at = 0; at < count;) {
            const int whole = WholeSequenceAt(data, count, at);
            if (whole > 0) {
                const char32_t code = Decode(data + at, whole);
                if (code < 0x10000) {
                    text += QChar(char16_t(code));
                } else {
                    text += QChar(QChar::highSurrogate(code));
                    text += QChar(QChar::lowSurrogate(code));
                }
                at += whole;
            } else if (whole < 0 && state) {
                // Lowest byte first, as the start of this method unpacks them: 0xE2 0x82 is kept
                // as 0x82E2 with a count of 2. The `|=` relies on the word having been cleared
                // there.
                for (int i = 0; at + i < count; ++i)
                    state->state_data[0] |= int(data[at + i]) << (8 * i);
                state->remainingChars = count - at;
                break;
            } else {
                // Also takes a cut sequence when there is no state to keep it. Only one byte is
                // consumed, so the next is tried as a lead of its own.
                text += QChar(char16_t(kEscapeBase + data[at]));
                ++at;
            }
        }
        return text;
    }

    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState* state) const override
    {
        QByteArray out;
        out.reserve(length);
        int at = 0;
        if (state && state->remainingChars > 0) {
            const char16_t high = char16_t(state->state_data[0]);
            state->remainingChars = 0;
            if (length > 0 && in[0].isLowSurrogate()) {
                Encode(QChar::surrogateToUcs4(high, in[0].unicode()), out);
                at = 1;
            } else {
                out += '?';
            }
        }
        for (; at < length; ++at) {
            const char16_t unit = in[at].unicode();
            if (QChar::isHighSurrogate(unit)) {
                if (at + 1 < length && in[at + 1].isLowSurrogate()) {
                    Encode(QChar::surrogateToUcs4(unit, in[at + 1].unicode()), out);
                    ++at;
                } else if (at + 1 == length && state) {
                    state->state_data[0] = unit;
                    state->remainingChars = 1;
                } else {
                    out += '?';
                }
            } else if (QChar::isLowSurrogate(unit)) {
                // Only U+DC80 to U+DCFF stand for bytes. Any other lone low surrogate becomes '?',
                // so U+DC2F cannot turn into a slash.
                const int byte = unit - kEscapeBase;
                out += byte >= kFirstEscaped && byte <= 0xFF ? char(byte) : '?';
            } else {
                Encode(unit, out);
            }
        }
        return out;
    }
};

} // namespace

void KeepFileNamesAsBytes()
{
    // A program starts in the "C" locale, so the user's must be set before Qt is asked for its
    // codec. This includes LC_NUMERIC: called after BaseGraphicsApplication's constructor, it
    // would undo the "C" set there.
    std::setlocale(LC_ALL, "");
    if (QTextCodec::codecForLocale()->mibEnum() == kUtf8Mib)
        QTextCodec::setCodecForLocale(new EscapingUtf8Codec); // Qt keeps every codec until the end.
}
