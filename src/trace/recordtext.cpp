/*
 * Writes parallel key and value lists as one brace-enclosed line, quoting and escaping both sides.
 */
#include "recordtext.h"

namespace {

QString quoted(QString text)
{
    // Backslashes go first, or the ones added by the other replacements would be doubled.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString recordText(const QStringList &keys, const QStringList &values)
{
    QStringList pairs;
    for (int i = 0; i < keys.size(); ++i) {
        // A key with no matching value gets "".
        pairs.append(quoted(keys.at(i)) + QLatin1String(": ") + quoted(values.value(i)));
    }
    return QLatin1Char('{') + pairs.join(QLatin1String(", ")) + QLatin1Char('}');
}
