/*
 * Lets an entry pass when it belongs to the tab and, if there are search words, at least one of
 * them begins a word of its text.
 */
#include "UILib/presets/browser/PresetFilter.h"

#include <algorithm>

namespace {

bool BeginsAWord(const QString& word, const QString& text)
{
    // For "art" in "smart art", the hit at 2 follows a letter, so the search resumes at 3 and
    // accepts the hit at 6.
    for (int at = -1; (at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) >= 0;) {
        if (at == 0 || !text[at - 1].isLetterOrNumber())
            return true;
    }
    return false;
}

bool IsOnTab(const PresetFilter& filter, const SettingEntry& entry)
{
    switch (filter.tab) {
    case PresetFilter::Tab::ByFilterMode:
        return entry.filterMode == filter.filterMode;
    case PresetFilter::Tab::Favorite:
        return entry.favorite;
    case PresetFilter::Tab::User:
        return entry.IsUser();
    case PresetFilter::Tab::Recent:
        return entry.IsRecent();
    case PresetFilter::Tab::All:
        break;
    }
    return true;
}

} // namespace

bool PresetFilter::Passes(const SettingEntry& entry) const
{
    if (!IsOnTab(*this, entry))
        return false;
    const QString text = entry.category + ' ' + entry.name + ' ' + entry.description;
    return searchWords.isEmpty() ||
           std::ranges::any_of(searchWords, [&](const QString& word) { return BeginsAWord(word, text); });
}

QStringList SplitSearchWords(const QString& text)
{
    QStringList words;
    QString word;
    bool quoted = false;
    for (const QChar character : text) {
        if (character == '"') {
            // A closing quote ends a phrase with its blanks kept: soft "high key" gives the two
            // entries soft and high key.
            if (quoted)
                words << std::exchange(word, {});
            quoted = !quoted;
        } else if (!quoted && (character == ' ' || character == '.')) {
            words << std::exchange(word, {}).trimmed();
        } else {
            word += character;
        }
    }
    // The last word has no separator after it. Empty words must go, as one would be found at 0 and
    // let every preset pass.
    words << word.trimmed();
    words.removeAll({});
    return words;
}
