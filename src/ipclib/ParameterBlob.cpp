#include "ipclib/ParameterBlob.h"

#include <cstring>
#include <optional>

namespace {

enum class BlobType : std::uint8_t { Text = 0, Double = 1, Int = 2, Bool = 3 };

#pragma pack(push, 1)
struct EntryHeader {
    std::uint32_t key;
    std::int32_t length;
    BlobType type;
};
#pragma pack(pop)

template <typename T>
QByteArray BytesOf(const T& value)
{
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

template <typename T>
T ValueAt(std::span<const std::uint8_t> bytes)
{
    T value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

struct PayloadOf {
    QByteArray operator()(const QString& text) const { return text.toUtf8().append('\0'); }
    QByteArray operator()(double number) const { return BytesOf(number); }
    QByteArray operator()(std::int32_t number) const { return BytesOf(number); }
    QByteArray operator()(bool flag) const { return BytesOf(std::int32_t{flag}); }
};

std::optional<SettingValue> ReadValue(BlobType type, std::span<const std::uint8_t> payload)
{
    if (type == BlobType::Text) {
        const auto* text = reinterpret_cast<const char*>(payload.data());
        return QString::fromUtf8(text, static_cast<int>(strnlen(text, payload.size())));
    }
    if (payload.size() != (type == BlobType::Double ? sizeof(double) : sizeof(std::int32_t)))
        return std::nullopt;
    if (type == BlobType::Double)
        return ValueAt<double>(payload);
    if (type == BlobType::Int)
        return ValueAt<std::int32_t>(payload);
    return ValueAt<std::int32_t>(payload) != 0;
}

} // namespace

std::vector<std::uint8_t> FlattenParameters(const SettingsMap& settings)
{
    QByteArray blob;
    for (const auto& [key, value] : settings) {
        const QByteArray payload = std::visit(PayloadOf{}, value);
        blob += BytesOf(EntryHeader{key.Value(), payload.size(), static_cast<BlobType>(value.index())}) + payload;
    }
    return {blob.begin(), blob.end()};
}

SettingsMap UnflattenParameters(std::span<const std::uint8_t> blob)
{
    SettingsMap settings;
    while (blob.size() >= sizeof(EntryHeader)) {
        const auto header = ValueAt<EntryHeader>(blob);
        blob = blob.subspan(sizeof(EntryHeader));
        if (header.type > BlobType::Bool)
            continue;
        if (header.length < 0 || static_cast<std::size_t>(header.length) > blob.size())
            break;

        const auto value = ReadValue(header.type, blob.first(header.length));
        if (!value)
            break;
        settings.insert_or_assign(FourCC{header.key}, *value);
        blob = blob.subspan(header.length);
    }
    return settings;
}
