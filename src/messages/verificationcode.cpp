#include "verificationcode.h"

#include "messagenumbers.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVector>

#include <algorithm>

namespace {

// How far, in characters, a code word may stand from its code.
const int LongestGap = 32;

bool isLatinLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Words that name a code, on either side of it. A phrase counts from its first
// word, so that "123456 is your Google verification code" is near enough.
const QStringList &codeWords()
{
    static const QStringList words =
        QStringLiteral(
            "验证码|校验码|动态码|确认码|动态密码|安全码|登录码|短信码|授权码|verification code|"
            "security code|login code|one-time password|passcode|code|"
            "PIN|OTP")
            .split(QLatin1Char('|'));
    return words;
}

// Digits right after these are a card, an account, an order, a phone or an
// amount, never a code.
const QStringList &notCodeBefore()
{
    static const QStringList marks =
        QStringLiteral("尾号|卡号|后四位|后4位|订单|订单号|订单编号|单号|流水号|账号|账户|户号|"
                       "手机号|手机|电话|客服|热线|"
                       "致电|拨打|金额|余额|人民币|¥|￥|$|€|£|RMB|CNY|USD|HKD|card|card number|"
                       "ending|ending in|account|account number|acct|order|"
                       "order number|no.|tracking number|phone|phone number|tel|"
                       "call|ref")
            .split(QLatin1Char('|'));
    return marks;
}

// Digits right before these are a date, an amount or a count.
const QStringList &notCodeAfter()
{
    static const QStringList marks =
        QStringLiteral("年|月|日|元|块|万|亿|%|％|积分|美元|港元|欧元|分钟|小时|USD|RMB|CNY|yuan|"
                       "dollars|points|KB|MB|GB")
            .split(QLatin1Char('|'));
    return marks;
}

// Words a number and its mark may have between them: "尾号为 1234", "order no: 5678".
const QStringList &fillers()
{
    static const QStringList words = QStringLiteral("为|是|is|:|：|#|＃").split(QLatin1Char('|'));
    return words;
}

// `text` has `word` at `at`, as a whole word where the word is Latin.
bool wordAt(const QString &text, int at, const QString &word)
{
    if (at < 0 || at + word.size() > text.size()
        || QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0) {
        return false;
    }
    if (!isLatinLetter(word.front())) {
        return true;
    }
    const bool apartBefore = at == 0 || !isLatinLetter(text.at(at - 1));
    const int end = at + word.size();
    const bool apartAfter = end == text.size() || !isLatinLetter(text.at(end));
    return apartBefore && apartAfter;
}

bool endsWithWord(const QString &text, int end, const QString &word)
{
    return wordAt(text, end - word.size(), word);
}

// Where the text before `end` stops, once spaces and filler words are passed.
int backOverFillers(const QString &text, int end)
{
    for (bool moved = true; moved;) {
        moved = false;
        while (end > 0 && text.at(end - 1).isSpace()) {
            --end;
            moved = true;
        }
        for (const QString &filler : fillers()) {
            if (endsWithWord(text, end, filler)) {
                end -= filler.size();
                moved = true;
                break;
            }
        }
    }
    return end;
}

bool isMask(QChar c)
{
    const ushort u = c.unicode();
    return u == '*' || u == 0xFF0A || u == 0x2022 || u == 0x2026 || u == 0x00D7;
}

// "138****1234", "****1234", "acct ..1234": the visible end of a hidden number.
bool isMasked(const QString &text, const MessageNumber &number)
{
    const int before = number.start;
    return (before > 0 && isMask(text.at(before - 1)))
        || (before > 1 && text.at(before - 1) == QLatin1Char('.')
            && text.at(before - 2) == QLatin1Char('.'))
        || (number.end < text.size() && isMask(text.at(number.end)));
}

// "Dec 15, 2026", "15 December 2026".
bool isEnglishYear(const QString &text, const MessageNumber &number)
{
    // A month's name or its short form, as a whole word: not "Marketplace".
    static const QString month = QStringLiteral(
        "\\b(?:jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?"
        "|sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)\\b\\.?");
    static const QRegularExpression monthBefore(
        QStringLiteral("(?:%1(?:\\s+\\d{1,2}(?:st|nd|rd|th)?)?|\\b\\d{1,2}(?:st|nd|rd|th)?\\s+%1)"
                       ",?\\s*$")
            .arg(month),
        QRegularExpression::CaseInsensitiveOption);
    // "September 30th, " is the longest that can come before the year.
    const int from = std::max(0, number.start - 24);
    return number.digits.size() == 4
        && monthBefore.match(text.mid(from, number.start - from)).hasMatch();
}

// "【12306】": the sender's name, written in digits.
bool isBrand(const QString &text, const MessageNumber &number)
{
    return number.start > 0 && text.at(number.start - 1) == QChar(0x3010)
        && number.end < text.size() && text.at(number.end) == QChar(0x3011);
}

bool couldBeCode(const QString &text, const MessageNumber &number)
{
    if (!number.codeShaped || isMasked(text, number) || isEnglishYear(text, number)
        || isBrand(text, number)) {
        return false;
    }
    const int before = backOverFillers(text, number.start);
    for (const QString &mark : notCodeBefore()) {
        if (endsWithWord(text, before, mark)) {
            return false;
        }
    }
    int after = number.end;
    while (after < text.size() && text.at(after).isSpace()) {
        ++after;
    }
    for (const QString &mark : notCodeAfter()) {
        if (wordAt(text, after, mark)) {
            return false;
        }
    }
    return true;
}

// Where the code words stand in the text, in the order of their starts.
struct Span
{
    int start;
    int end;
};

QVector<Span> codeWordSpans(const QString &text)
{
    QVector<Span> spans;
    for (const QString &word : codeWords()) {
        for (int at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
            if (wordAt(text, at, word)) {
                spans.append({at, at + int(word.size())});
            }
        }
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span &a, const Span &b) { return a.start < b.start; });
    return spans;
}

int longestCodeWord()
{
    static const int longest = [] {
        int size = 0;
        for (const QString &word : codeWords()) {
            size = std::max(size, int(word.size()));
        }
        return size;
    }();
    return longest;
}

// Between a code and its word, [from, to) of the text: near enough, with no
// other digits and no end of a sentence.
bool plainGap(const QString &text, int from, int to)
{
    static const QString breaks = QStringLiteral("。！？!?；;.");
    if (to - from > LongestGap) {
        return false;
    }
    for (int i = from; i < to; ++i) {
        if (text.at(i).isDigit() || breaks.contains(text.at(i))) {
            return false;
        }
    }
    return true;
}

// How far the nearest code word stands from the number, or -1 for none near.
// Only the words that start within reach are looked at, so that a long text
// with many numbers costs no more than its length.
int gapToCodeWord(const QString &text, const QVector<Span> &spans, const MessageNumber &number)
{
    const int reach = number.start - LongestGap - longestCodeWord();
    auto span = std::lower_bound(spans.begin(), spans.end(), reach,
                                 [](const Span &s, int at) { return s.start < at; });
    int nearest = -1;
    for (; span != spans.end() && span->start <= number.end + LongestGap; ++span) {
        int gap = -1;
        if (span->end <= number.start && plainGap(text, span->end, number.start)) {
            gap = number.start - span->end;
        } else if (span->start >= number.end && plainGap(text, number.end, span->start)) {
            gap = span->start - number.end;
        }
        if (gap >= 0 && (nearest < 0 || gap < nearest)) {
            nearest = gap;
        }
    }
    return nearest;
}

} // namespace

QString findVerificationCode(const QString &message)
{
    QString first;
    QString nearest;
    int nearestGap = -1;
    const QVector<Span> spans = codeWordSpans(message);
    for (const MessageNumber &number : numbersIn(message)) {
        if (!couldBeCode(message, number)) {
            continue;
        }
        if (first.isEmpty()) {
            first = number.digits;
        }
        const int gap = gapToCodeWord(message, spans, number);
        if (gap >= 0 && (nearestGap < 0 || gap < nearestGap)) {
            nearest = number.digits;
            nearestGap = gap;
        }
    }
    return nearestGap >= 0 ? nearest : first;
}
