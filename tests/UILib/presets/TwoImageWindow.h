#pragma once

#include "look/filter/LookKeys.h"
#include "support/FakeWindowSession.h"

/// A main window with a second selected image, which takes every edit too, and with working save and restore.
class TwoImageWindow : public FakeWindowSession {
public:
    void SaveParameters() override { m_saved = {parameters, otherImage}; }
    void RestoreParameters() override
    {
        if (const auto saved = std::exchange(m_saved, std::nullopt))
            std::tie(parameters, otherImage) = *saved;
    }

    void Edit(FourCC key, const QVariant& value)
    {
        parameters.SetValue(key, value);
        otherImage.SetValue(key, value);
        modified = true;
    }

    int Contrast() const { return GetParamInt(parameters, Key::Contrast); }

    MediaParams otherImage;

private:
    std::optional<std::pair<MediaParams, MediaParams>> m_saved;
};
