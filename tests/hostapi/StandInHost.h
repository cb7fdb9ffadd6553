#pragma once

#include "hostapi/AutomationMessage.h"
#include "hostapi/StandInServices.h"
#include "ovlib/image/OVImageBuffer.h"

#include <QStringList>

struct StandInLayer {
    QString name;
    OVImageBuffer pixels;
    double opacity = 100;
    std::optional<int> smartFilters{}; ///< How many a smart object has.
};

struct StandInDocument {
    std::vector<StandInLayer> layers; ///< From the bottom up; a lowest one without alpha is the background.
    int current = 0;
    std::optional<OVImageBuffer> selection; ///< 8-bit, over its bounding box.
    bool transparencyLocked = false;
    std::vector<std::uint8_t> profile;
    QStringList history;

    StandInLayer& Layer() { return layers.at(current); }
    bool HasBackground() const { return !layers.at(0).pixels.organization.hasAlpha; }
};

/// The layer as a filter sees it, for one run.
class StandInFilterRecord : public FilterRecord {
public:
    explicit StandInFilterRecord(StandInDocument& document);

    /// What the filter has written so far; the host keeps it only when the run succeeds.
    OVImageBuffer result;

    HostResult Advance();

private:
    const StandInDocument& m_document;
    const OVImageBuffer m_source;
    BigDocumentRecord m_geometry;
    OVImageBuffer m_input, m_output, m_mask;
};

/// An image editor, as far as our plug-ins can tell. It loads them from the build by their registration files.
class StandInHost : public ActionControlSuite, public PropertyProcs {
public:
    StandInHost();

    /// Unloads the plug-ins, as a host does when it quits: what they keep for their life starts afresh with the next.
    ~StandInHost();

    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    /// Runs the filter as from the menu (with dialogs) or as a repeat (without), then tells the listeners.
    /// A descriptor, when given, is played in place of the stored one.
    HostResult RunFilter(PlayInfo dialogs, const std::optional<ActionDescriptor>& descriptor = {});

    /// A record for the current layer, with all the host's procedures.
    std::unique_ptr<StandInFilterRecord> MakeRecord();

    /// `library`, when given, is another installed copy of the automation plug-in, which loads apart from the first.
    std::int32_t SendToAutomation(AutomationMessage& plugIn, const char* caller, const char* selector,
                                  const QString& library = {});
    void Notify(FourCC event, const ActionDescriptor& descriptor);
    FourCC TypeId(const QString& stringId);

    /// Loads the plug-in on first use, from the build or from `library`.
    void* EntryPoint(const QString& plugIn, const QString& library = {});

    StandInDocument document;
    StandInMemory memory;
    StandInRegistry registry;
    StandInColorSpaces colorSpaces;
    StandInReferences references;
    StandInStrings strings;
    StandInSuites suites;

    HostHandle parameterBlock = nullptr;
    ActionDescriptor storedDescriptor;
    std::optional<bool> limitedEdition = false; ///< None in a host too old to say.
    int majorVersion = 13;

    QStringList played; ///< The commands that plug-ins have played.
    std::vector<int> progress;
    std::map<std::pair<void*, FourCC>, std::pair<Notifier, void*>> listeners;

    /// Ways to interfere: a command answers this in place of running; a pixel request that asks for anything is first
    /// put to this function.
    std::map<FourCC, HostResult> commandResults;
    std::function<HostResult(const BigDocumentRecord&)> onPixelRequest;

private:
    HostResult Filter(PlayInfo dialogs, ActionDescriptor& descriptor);
    void AddLayer(StandInLayer layer, bool above);
    void SetProperty(const ActionDescriptor& descriptor);

    HostResult Play(FourCC event, const ActionDescriptor& descriptor, PlayInfo dialogs) override;
    HostResult Get(const ActionReference& reference, ActionDescriptor& result) override;
    HostResult StringIDToTypeID(const QString& stringId, FourCC& typeId) override;
    HostResult TypeIDToStringID(FourCC typeId, QString& stringId) override;
    HostResult AddNotify(void* plugIn, FourCC event, Notifier notifier, void* data) override;
    HostResult RemoveNotify(void* plugIn, FourCC event) override;
    HostResult SuspendHistory(const ActionReference&, const std::function<std::int32_t()>& work,
                              HostString name) override;
    HostResult Get(FourCC signature, FourCC key, std::intptr_t& simple, HostHandle& complex) override;
    HostResult Set(FourCC, FourCC, std::intptr_t) override { return HostError::None; }

    QStringList m_stringIds;
    std::map<QString, void*> m_libraries;
    bool m_replaying = false;
};
