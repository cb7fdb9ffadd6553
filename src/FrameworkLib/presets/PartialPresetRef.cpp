/*
 * Turns the text of a panel's preset parameter into a reference and back, and answers what the
 * reference names by reading the preset's file. Only the kind, the folder and the file name are
 * held here; the shown name and category come from the file's header, so they follow the file when
 * it changes or goes.
 */
#include "FrameworkLib/presets/PartialPresetRef.h"

#include "FrameworkLib/presets/PanelPresetFiles.h"
#include "FrameworkLib/product/SettingFileNames.h"

#include <QObject>

namespace {

/// In the order of the kinds.
const QStringList& KindWords()
{
    static const QStringList words{"Factory:", "User:", "Custom_Factory:", "Custom:"};
    return words;
}

} // namespace

PartialPresetRef::PartialPresetRef(Kind kind, QString folder, const QString& name)
    : m_kind(kind), m_folder(std::move(folder)), m_name(EscapeFileName(name))
{}

PartialPresetRef PartialPresetRef::Parse(const QString& folder, const QString& text)
{
    if (text.isEmpty())
        return {Kind::Factory, folder, {}};

    const QString words = text.simplified();
    // "Factory: -8-Off" splits into "Factory:", which is index 0 and so Kind::Factory, and the
    // name "-8-Off". The name is already in its file form, so it is set directly and not through
    // the constructor that escapes.
    const int kind = KindWords().indexOf(words.section(' ', 0, 0));
    PartialPresetRef ref(folder);
    if (kind >= 0 && !words.contains('/')) {
        ref.m_kind = static_cast<Kind>(kind);
        ref.m_name = words.section(' ', 1);
    }
    return ref;
}

QString PartialPresetRef::ToString() const
{
    return KindWords()[static_cast<int>(m_kind)] + ' ' + m_name;
}

PartialPresetRef PartialPresetRef::Edited() const
{
    // Editing again changes nothing more. The name stays, so the file still supplies the shown
    // name.
    PartialPresetRef edited = *this;
    edited.m_kind = m_kind == Kind::Factory || m_kind == Kind::CustomFactory ? Kind::CustomFactory : Kind::Custom;
    return edited;
}

QString PartialPresetRef::FilePath() const
{
    const QString directory = PanelPresetDirectory(m_kind, m_folder);
    return directory.isEmpty() ? QString() : directory + '/' + m_name + kSettingFileSuffix;
}

QString PartialPresetRef::DisplayName() const
{
    const auto header = ReadPanelPresetHeader(FilePath(), m_folder);
    return header ? header->name : CustomName();
}

QString PartialPresetRef::Category() const
{
    return ReadPanelPresetHeader(FilePath(), m_folder).value_or(SettingHeader()).category;
}

bool PartialPresetRef::IsCustom() const
{
    // A missing or foreign file counts as custom too, since DisplayName then falls back to
    // CustomName.
    return m_kind == Kind::CustomFactory || m_kind == Kind::Custom || DisplayName() == CustomName();
}

QString PartialPresetRef::DisplayText() const
{
    const QString name = DisplayName();
    return name != CustomName() && IsCustom() ? name + '*' : name;
}

QString PartialPresetRef::CustomName()
{
    return QObject::tr("Custom");
}
