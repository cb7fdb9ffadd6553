/*
 * Spells a code as text; the buffer's fifth byte ends it.
 */
#include "ovlib/system/FourCC.h"

#include <QtEndian>

QString FourCC::ToString() const
{
    char text[5] = {};
    qToBigEndian(m_value, text);
    return QString::fromLatin1(text);
}
