/*
 * Brings texts to one comparable form and finds the first message that holds a word in that form.
 */
#include "searchtext.h"

QString searchForm(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

int firstMatching(const QList<MessageEntry> &entries, const QString &word)
{
    const QString wanted = searchForm(word);
    // Every text contains the empty string, so without this test the first message would match.
    if (wanted.isEmpty()) {
        return -1;
    }
    for (int i = 0; i < entries.size(); ++i) {
        if (searchForm(entries.at(i).content).contains(wanted)) {
            return i;
        }
    }
    return -1;
}
