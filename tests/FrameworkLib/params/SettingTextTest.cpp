/*
 * Writes settings as XML and JSON, reads them back, and feeds the reader values and texts that it
 * has to reject. XML identifies a parameter by its key's number, JSON by the key's four
 * characters, and the header's texts are kept by language. A bad value costs only its own key,
 * while damaged text makes the whole reading fail. The last tests go through files, where a failed
 * save must leave the old file alone and a failed load the set.
 */
#include "FrameworkLib/params/SettingText.h"

#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "look/filter/LookKeys.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/LookTest.h"
#include "support/Printers.h"

#include <cmath>

namespace {

using SettingTextTest = LookTest;
using enum SettingFormat;

// The text is not escaped, so a caller can pass markup as the value.
QString Param(FourCC key, const QString& text)
{
    return QString("<param keyid='%1'>%2</param>").arg(key.Value()).arg(text);
}

// Uses EXPECT because ASSERT cannot stand in a function that returns a value; after a failed read
// the set is returned all the same.
MediaParams ReadXml(const QString& content, const QString& setName = "Velumine 7")
{
    MediaParams set;
    EXPECT_TRUE(
        MediaParamsFromText("<setting set='" + setName + "' filter='Velumine'>" + content + "</setting>", Xml, set));
    return set;
}

MediaParams NamedDefaults()
{
    MediaParams set;
    MediaParams::WithDefaults(set);
    // Letters outside ASCII, XML's special characters and a line break all have to survive writing
    // and reading.
    SetSettingHeader(set, {"Süß & <\"soft\">", "Portrait", "Two\nlines"});
    return set;
}

} // namespace

TEST_F(SettingTextTest, XmlIsWrittenByteForByte)
{
    MediaParams set;
    SetSettingHeader(set, {"Factory Default", "Default", ""});
    // Blur Radius goes in first but comes out second, as its number 1128686194 is greater than
    // 1112761198. The value 5.0 is written without a fraction.
    set.SetValue(Key::BlurRadius, 5.0);
    set.SetValue(Key::EnableBasic, true);
    EXPECT_EQ(SerializeSetting(set, Xml), R"(<?xml version="1.0" encoding="UTF-8"?>
<setting set="Velumine 7" filter="" ovxml_version="1">
    <languages>
        <lang locale="en_us" name="Factory Default" category="Default" desc=""/>
    </languages>
    <parameters>
        <!--Enable Basic-->
        <param keyid="1112761198">true</param>
        <!--Blur Radius-->
        <param keyid="1128686194">5</param>
    </parameters>
</setting>
)");

    set.SetValue(Key::BlurRadius, 1.0 / 3);
    set.SetValue(Key::Exposure, 0.00001);
    set.SetValue(Key::CropAspectRatio, "");
    for (const char* expected : {">0.333333333333333<", ">1e-05<", "\"></param>"})
        EXPECT_TRUE(SerializeSetting(set, Xml).contains(expected)) << expected;
    EXPECT_TRUE(SerializeSetting({}, Xml).contains("    <languages/>\n    <parameters/>\n"));

    // Keys go in the order of signed numbers, so one with its top bit set, which only the library's JSON can bring,
    // comes first; its keyid stays unsigned, the form in which it reads back.
    const FourCC topBit = StringToFourCharCode("\u00C1bcd");
    MediaParams unregistered;
    unregistered.SetValue(Key::EnableBasic, true);
    // This keyid is 3244450660, or -1050516636 as a signed number, hence its place before
    // 1112761198. The key is not registered, so no comment with a label precedes it.
    unregistered.SetValue(topBit, 1);
    const QString text = SerializeSetting(unregistered, Xml);
    EXPECT_TRUE(
        text.contains(QString("<parameters>\n        <param keyid=\"%1\">1</param>\n        <!--Enable Basic-->")
                          .arg(topBit.Value())))
        << text.toStdString();
    MediaParams read;
    EXPECT_TRUE(MediaParamsFromText(text, Xml, read));
}

TEST_F(SettingTextTest, JsonIsWrittenByteForByte)
{
    MediaParams set;
    set.SetValue(Key::EnableBasic, true);
    set.SetValue(Key::BlurRadius, 5.0);
    set.SetValue(Key::GrainRoughness, 50);
    set.SetValue(Key::GrainPreset, "*Off");
    // Capitals sort before small letters, which puts "setting" after the parameters.
    EXPECT_EQ(SerializeSetting(set, Json), R"({"BScn":true,"CFbr":5,"CGgo":50,"PRgr":"*Off",)"
                                           R"("setting":{"filter":"","ovxml_version":"1","set":"Velumine 7"}})");

    // Values of other kinds, as reading a damaged column can leave them: by their text, else null; language maps
    // hold texts.
    const std::pair<QVariant, const char*> others[] = {
        {QVariantList{1, 2}, "null"},
        {QVariant(), "null"},
        {QVariant(qlonglong(7)), R"("7")"},
        {QVariantMap{{"en-us", 5}, {"ja-jp", QVariantList{}}}, R"({"en-us":"5","ja-jp":""})"},
        {std::nan(""), "null"},
    };
    for (const auto& [value, json] : others) {
        MediaParams other;
        other.SetValue(Key::GrainPreset, value);
        EXPECT_TRUE(SerializeSetting(other, Json).startsWith(QString(R"({"PRgr":%1,)").arg(json)))
            << SerializeSetting(other, Json).toStdString();
    }
}

TEST_F(SettingTextTest, EveryDefaultSurvivesBothFormsWithItsType)
{
    MediaParams set = NamedDefaults();
    set.SetValue(Key::CropAspectRatio, "3:2"); // XML cannot carry the empty default.
    // The same set gives fewer parameters in black and white, because the filter mode decides
    // which keys are written.
    for (const auto& [mode, paramCount] : {std::pair{FilterMode::ColorFilm, 149}, {FilterMode::BlackAndWhite, 139}}) {
        set.SetValue(Key::FilterMode, mode);
        EXPECT_EQ(SerializeSetting(set, Xml, true).count("<param "), paramCount);

        // The set holds keys of both modes, so what is read back is compared with the copy that
        // lacks the keys the mode does not use.
        const MediaParams saved = MediaParams::PersistentCopy(set, false);
        for (const SettingFormat format : {Xml, Json}) {
            MediaParams read;
            ASSERT_TRUE(MediaParamsFromText(SerializeSetting(set, format, false, "F"), format, read));
            EXPECT_TRUE(ParametersEqual(read, saved));
            // The text alone does not tell 5 from 5.0, so equal values are not enough: the reader
            // has to restore each key's type.
            for (const FourCC key : saved.Values().keys())
                EXPECT_EQ(read.GetValue(key).userType(), saved.GetValue(key).userType())
                    << key.ToString().toStdString();
            EXPECT_EQ(read.filterName, "F");
            EXPECT_EQ(read.formatVersion, 1);
        }
    }
}

TEST_F(SettingTextTest, ValuesOfTheWrongFormNeverReachTheSet)
{
    // XML drops the fraction, so -7.9 becomes -7; JSON rounds, so 7.6 becomes 8 further down.
    EXPECT_EQ(GetParamInt(ReadXml(Param(Key::Contrast, "-7.9")), Key::Contrast), -7);
    EXPECT_FALSE(GetParamBool(ReadXml(Param(Key::EnableBasic, "TRUE")), Key::EnableBasic));
    for (const char* text : {"nan", "inf", "1e300", "abc", "", "<b>1</b>"}) {
        // Even 1e300, which a double can hold, is refused for Exposure, and the nested element is
        // not read as 1.
        const MediaParams set = ReadXml(Param(Key::Contrast, text) + Param(Key::Exposure, text));
        EXPECT_FALSE(set.Contains(Key::Contrast) || set.Contains(Key::Exposure)) << text;
    }
    // Three billion exceeds 2,147,483,647, the most a 32-bit int can hold.
    EXPECT_FALSE(ReadXml(Param(Key::Contrast, "3e9")).Contains(Key::Contrast));

    MediaParams set;
    // A number in quotes is accepted, "2.5" as 2.5. The name "ab" is too short for a key and must
    // not end up under the null key.
    ASSERT_TRUE(MediaParamsFromText(R"({"CFbc":7.6,"CFbw":3e9,"CFex":"nan","CFbr":"2.5","ab":1})", Json, set));
    EXPECT_EQ(GetParamInt(set, Key::Contrast), 8);
    EXPECT_EQ(GetParamInt(set, Key::Whites), 0);
    EXPECT_EQ(GetParamDouble(set, Key::Exposure), 0);
    EXPECT_EQ(GetParamDouble(set, Key::BlurRadius), 2.5);
    EXPECT_FALSE(set.Contains(FourCC()));
}

TEST_F(SettingTextTest, DamagedTextIsRefused)
{
    // Each entity names the one before it ten times, starting from ten characters, so e9 would
    // expand to 10,000,000,000 characters.
    QByteArray bomb = "<!DOCTYPE s [<!ENTITY e0 'aaaaaaaaaa'>";
    for (int i = 1; i < 10; ++i)
        bomb += QString("<!ENTITY e%1 '%2'>").arg(i).arg(QString("&e%1;").arg(i - 1).repeated(10)).toUtf8();

    std::vector<std::pair<SettingFormat, QByteArray>> cases{
        {Xml, "<setting><param keyid='abc'>1</param></setting>"},
        {Xml, "<setting><param keyid='-5'>1</param></setting>"},
        {Xml, bomb + "]><setting>&e9;</setting>"},
        {Json, "[1]"},
        {Json, QByteArray(100'000, '[')},
        {Json, R"({"setting":{"set":"Velumine 7"}})"},
        {Json, R"({"SEls":{}})"},
    };
    for (const SettingFormat format : {Xml, Json}) {
        // Trimmed, because a text that lacks only its last line break would still be complete and
        // be read.
        const QByteArray whole = SerializeSetting(NamedDefaults(), format).toUtf8().trimmed();
        // Cuts after 0, 37, 74 bytes and so on, always short of the full length.
        for (int length = 0; length < whole.size(); length += 37)
            cases.emplace_back(format, whole.left(length));
    }
    for (const auto& [format, bytes] : cases) {
        MediaParams set;
        // Shows what a failure does to earlier contents: failed XML removes this value, failed
        // JSON leaves it.
        set.SetValue(Key::Contrast, 5);
        EXPECT_FALSE(ParseSetting(bytes, format, set)) << bytes.right(60).toStdString();
        EXPECT_FALSE(set.valid);
        EXPECT_EQ(set.Contains(Key::Contrast), format == Json);
    }
}

TEST_F(SettingTextTest, TheHeaderIsInTheUsersLanguageElseEnglishElseTheFirst)
{
    // The locale is matched without regard to case, so EN_US serves as English.
    const QString english = "<lang locale='EN_US' name='Warm' category='Film' desc='Golden'/>";
    const QString german = "<lang locale='de_de' name='Wärme' category='Filme' desc='Goldig'/>";
    const SettingHeader inEnglish{"Warm", "Film", "Golden"};
    const SettingHeader inGerman{"Wärme", "Filme", "Goldig"};

    // German is the only entry and so serves as the first; writing the set again must not add an
    // English one.
    EXPECT_EQ(GetSettingHeader(ReadXml(german), "Velumine"), inGerman);
    EXPECT_FALSE(SerializeSetting(ReadXml(german), Xml).contains("en_us"));
    // The header counts only if set and filter match: "Velumine 6" is another set and "Tone"
    // another filter.
    EXPECT_FALSE(GetSettingHeader(ReadXml(english, "Velumine 6"), ""));
    EXPECT_FALSE(GetSettingHeader(ReadXml(english), "Tone"));
    EXPECT_FALSE(GetSettingHeader(ReadXml("<lang locale='en_us' name='' category='Film'/>"), ""));

    QLocale::setDefault(QLocale("de_DE"));
    EXPECT_EQ(GetSettingHeader(ReadXml(english + german), ""), inGerman);

    QLocale::setDefault(QLocale("ja_JP"));
    // Registers the defaults again for the new locale. There is no Japanese entry, and English is
    // preferred although German comes first in the text.
    m_facade->filter->RegisterParameters();
    EXPECT_EQ(GetSettingHeader(ReadXml(german + english), ""), inEnglish);
    EXPECT_EQ(LocalizedName(ReadXml(english)), "Warm");
}

TEST_F(SettingTextTest, AFailedSaveOrLoadChangesNothing)
{
    const QString path = HomePath("new/folder/look.f1s");
    MediaParams set = NamedDefaults();
    ASSERT_TRUE(SaveSettingFile(set, path, "Velumine"));
    const QByteArray first = ReadFile(path);
    // XML puts a parameter's label in a comment above it, so the absence of this label shows that
    // the entry was left out.
    EXPECT_FALSE(first.contains("Setting has been modified"));

    set.SetValue(Key::Contrast, 40);
    {
        // The disk is full only within this block. Afterwards the old file must still be there
        // byte for byte, without the new Contrast.
        const FullDisk disk(4000);
        EXPECT_FALSE(SaveSettingFile(set, path, "Velumine"));
    }
    EXPECT_EQ(ReadFile(path), first);

    // A missing file leaves the set as it was, unlike damaged XML given to ParseSetting, which
    // removes the earlier values.
    EXPECT_FALSE(LoadSettingFile(HomePath("missing.f1s"), set));
    EXPECT_EQ(GetParamInt(set, Key::Contrast), 40);
    EXPECT_TRUE(LoadSettingFile(path, set));
    EXPECT_EQ(GetSettingHeader(set, "Velumine"), (SettingHeader{"Süß & <\"soft\">", "Portrait", "Two\nlines"}));
}

TEST_F(SettingTextTest, CharactersThatXmlCannotHoldAreReplacedSoThatTheFileReadsBack)
{
    // Together these two code units form one character, U+1F600; alone, neither is a character
    // that XML can hold.
    const QChar high(0xD83D), low(0xDE00);
    const QString replaced(QChar::ReplacementCharacter);
    // Each forbidden code unit becomes one U+FFFD, so the length stays the same. The surrogate
    // pair and the tab are allowed in XML and pass unchanged.
    const std::pair<QString, QString> names[] = {
        {QString("A") + QChar(0xFFFE) + "B" + QChar(0xFFFF), "A" + replaced + "B" + replaced},
        {QString("lone ") + high + " and " + low, "lone " + replaced + " and " + replaced},
        {QString("bell") + QChar(7) + QChar(0), "bell" + replaced + replaced},
        {QString("paired ") + high + low + " tab\t", QString("paired ") + high + low + " tab\t"},
    };
    for (const auto& [name, readBack] : names) {
        MediaParams set;
        SetSettingHeader(set, {name, "Mine" + name, ""});
        // The header's texts are written as attributes and this one inside an element, so both
        // places are covered. No FilterMode is set: with ColorFilm a persistent copy would drop
        // ColorConverter.
        set.SetValue(Key::ColorConverter, name);
        const QString path = HomePath("look.f1s");
        ASSERT_TRUE(SaveSettingFile(set, path, "Velumine"));

        MediaParams loaded;
        ASSERT_TRUE(LoadSettingFile(path, loaded)) << ReadFile(path).toStdString();
        EXPECT_EQ(GetSettingHeader(loaded, "Velumine"), (SettingHeader{readBack, "Mine" + readBack, ""}));
        EXPECT_EQ(GetParamText(loaded, Key::ColorConverter), readBack);
    }
}
