#pragma once

#include "look/overlay/TextureDef.h"
#include "ovlib/system/ParkMillerRandom.h"

/// The overlays of one kind, built-in and the user's. Pointers to entries hold until the next load; whoever remembers
/// an overlay for longer keeps its image path. For the GUI thread only.
class TextureLibrary {
public:
    /// Empty until it is loaded.
    explicit TextureLibrary(FourCC kind) : m_kind(kind) {}

    /// Reads both folders afresh. Files that do not make up an overlay of this kind are passed over in silence.
    void Load();

    FourCC Kind() const { return m_kind; }

    /// By name, capitals first.
    const std::vector<TextureDef>& Entries() const { return m_entries; }

    /// Sorted, and without the empty one.
    QStringList Categories() const;

    // Each of these gives null when there is none.
    const TextureDef* FirstBuiltIn() const;
    const TextureDef* FindByImagePath(const QString& path) const;
    /// Compares only the last component of `path`.
    const TextureDef* FindByFileName(const QString& path) const;
    /// Any other overlay of the same category.
    const TextureDef* PickSimilar(const TextureDef& entry, ParkMillerRandom& random) const;

private:
    void ScanFolder(const QString& folder, bool isUser);

    FourCC m_kind;
    std::vector<TextureDef> m_entries;
};
