#pragma once

#include "FrameworkLib/params/MediaParams.h"

#include <QString>
#include <QStringList>

class EditingSessionLink;

/// How a host prepares the new layer that takes a filter's result.
enum class NewLayerKind {
    NotOffered = 0,
    EmptyAbove = 1,
    EmptyBelow = 2,
    CopiedPixels = 3, ///< Above, holding a copy of the layer's pixels.
    Duplicate = 4,    ///< Above, as a duplicate of the layer.
};

/// The mode that stands for the filter's own set, in `CurrentParams` and the setters.
inline constexpr FourCC kFilterOwnSet{0xFFFFFFFFu};

/// The definition of a filter: its names, its parameters and how it takes over settings of earlier versions. The
/// application has one, which `GeneralFilter` holds.
class Filter {
public:
    virtual ~Filter() = default;

    /// The kind that the factory was asked for. Only the host filter name is given it, and that ignores it.
    int kind = 0;

    /// The name under which presets, preferences and setting files know the filter.
    virtual QString FilterName() const = 0;

    /// The identifier under which the image editor knows the filter.
    virtual QString FilterId() const = 0;

    /// The untranslated name of a filter mode; empty for a code that is none.
    virtual QString ModeName(FourCC mode) const;

    /// The sub-folder of a mode's presets and the text under which the window remembers that mode.
    virtual QString LastModeText(FourCC mode) const;

    virtual NewLayerKind NewLayerMode(FourCC mode, const MediaParams& set) const;

    /// Whether the colour chooser may offer CMYK fields.
    virtual bool SupportsCmykEntry() const { return true; }

    /// Fixed answers that a host may ask of a filter; nothing in this program depends on them.
    virtual bool CapabilityA() const { return false; }
    virtual bool CapabilityB() const { return false; }
    virtual bool CapabilityC() const { return false; }
    virtual bool CapabilityD() const { return false; }
    virtual bool CapabilityE() const { return false; }
    virtual bool CapabilityF() const { return true; }
    virtual bool CapabilityG() const { return true; }
    virtual bool CapabilityH() const { return false; }
    virtual bool CapabilityI() const { return false; }
    virtual bool CapabilityJ() const { return true; }
    virtual bool CapabilityK() const { return false; }
    virtual bool CapabilityL() const { return false; }
    virtual bool CapabilityM() const { return false; }
    virtual int OptionCodeA() const { return 3; }
    virtual int OptionCodeB() const = 0;

    /// Fills the registry. Overrides register their own parameters, then call `RegisterBaseParameters`.
    virtual void RegisterParameters() = 0;

    /// Gives every registered key its default.
    virtual void FillWithDefaults(MediaParams& set) const;

    /// Reduces `set` to what the host stores between runs: the saved keys of its mode and the plain name texts. A set
    /// without a mode stays as it is.
    static void KeepModeKeys(MediaParams& set);

    /// The filter's own set, which names the setting last chosen, whatever the mode.
    virtual MediaParams* CurrentParams(FourCC mode);

    /// Name the setting last chosen in `CurrentParams(mode)`. Here they do nothing; a filter that keeps names
    /// overrides them.
    virtual void SetCategory(const QString& category, FourCC mode = kFilterOwnSet);
    virtual void SetName(const QString& name, FourCC mode = kFilterOwnSet);
    virtual void SetModified(bool modified, FourCC mode = kFilterOwnSet);
    virtual void SetUserSetting(bool user, FourCC mode = kFilterOwnSet);

    /// The set's category and name in the user's language, else their plain texts.
    virtual QString LocalizedCategory(const MediaParams& set, FourCC mode) const;
    virtual QString LocalizedName(const MediaParams& set, FourCC mode) const;
    virtual bool IsSettingModified(const MediaParams& set, FourCC mode) const;
    virtual bool IsUserSetting(const MediaParams& set, FourCC mode) const;

    /// "Velumine 7 - Portrait - Soft Glow (modified)" for the separator "-"; empty for a set without name and
    /// category.
    virtual QString SettingDisplayName(const QString& separator, const MediaParams& set) const;
    /// The same for the set of the window; empty without a window.
    virtual QString WindowSettingDisplayName(const QString& separator) const;
    /// The window of `WindowSettingDisplayName`; the link outlives the filter. The facade gives it.
    void SetEditingSession(const EditingSessionLink* session) { m_session = session; }
    /// With the separator "-", the name of a new layer.
    virtual QString DashedSettingDisplayName(const MediaParams& set) const;

    /// Reads a setting of the previous major version. Only keys that `set` already holds are stored, so fill it with
    /// defaults first. What went wrong is appended to `errors`; values read before a failure stay.
    virtual bool ReadSettingXml(const QString& text, QString& filterName, MediaParams& set, QString& errors) const;

    /// Reads as this base class's `ReadSettingXml` does, unless a filter chooses otherwise.
    virtual bool ReadBaseSettingXml(const QString& text, QString& filterName, MediaParams& set, QString& errors) const;

    /// Marks a setting as taken over from the previous major version.
    virtual void UpgradeNaming(MediaParams& set) const;

    /// Where the previous major version may have kept the presets of `subfolder`. The folders need not exist.
    virtual QStringList LegacyPresetFolders(const QString& subfolder) const = 0;

    /// The previous version's folders of whole presets.
    virtual QStringList ProductNames() const { return {FilterName()}; }

    /// The previous version's folders of panel presets.
    virtual QStringList PartialPresetCategories() const { return {}; }

    /// Takes an entry of a list of the previous version, without its mark.
    virtual void OnUpgradeListEntry(const QString& entry) = 0;

protected:
    /// Whether the framework is to add `Key::BaseOutputIntensity`.
    virtual bool HasOutputIntensity() const { return false; }

    /// Registers what every filter has.
    void RegisterBaseParameters();

private:
    MediaParams m_currentParams;
    const EditingSessionLink* m_session = nullptr;
};
