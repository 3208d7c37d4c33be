/*
 * Makes invisible bidirectional controls visible by replacing them with their abbreviations in
 * angle brackets, so a, U+202E, b becomes a<RLO>b.
 */
#include "bidicontrols.h"

namespace {

const char *controlName(char16_t c)
{
    switch (c) {
    case 0x061C:
        return "ALM";
    case 0x200E:
        return "LRM";
    case 0x200F:
        return "RLM";
    case 0x202A:
        return "LRE";
    case 0x202B:
        return "RLE";
    case 0x202C:
        return "PDF";
    case 0x202D:
        return "LRO";
    case 0x202E:
        return "RLO";
    case 0x2066:
        return "LRI";
    case 0x2067:
        return "RLI";
    case 0x2068:
        return "FSI";
    case 0x2069:
        return "PDI";
    default:
        return nullptr;
    }
}

} // namespace

QString bidiControlsShown(const QString &text)
{
    // Stays null until the first control is met, which tells the loop whether a copy has been
    // started.
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        const char *name = controlName(text.at(i).unicode());
        if (!name && shown.isNull()) {
            continue; // nothing to show otherwise yet: the text is copied only if need be
        }
        if (shown.isNull()) {
            // Catches up on the i characters passed over so far; from here on every character adds
            // to the copy.
            shown = text.left(i);
        }
        if (name) {
            shown += QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>');
        } else {
            shown += text.at(i);
        }
    }
    return shown.isNull() ? text : shown;
}
