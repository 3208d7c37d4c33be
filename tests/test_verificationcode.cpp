/*
 * Runs findVerificationCode over a table of messages and compares what it returns with the text
 * each row expects, an empty string standing for no code found. Qt Test calls findsTheCode once
 * for each row that findsTheCode_data adds, so a new case needs only a new row. Together the rows
 * define a code as the first run of 4 to 8 digits that touches no Latin letter, given back in
 * ASCII digits.
 */
#include "messages/verificationcode.h"

#include <QtTest>

class TestVerificationCode : public QObject
{
    Q_OBJECT

private slots:
    void findsTheCode_data();
    void findsTheCode();
};

void TestVerificationCode::findsTheCode_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("code");

    QTest::newRow("ASCII code first") << "898637 is your code"
                                      << "898637";
    QTest::newRow("after Chinese text, before full-width comma") << "验证码是096826，"
                                                                 << "096826";
    // The hyphen parts the digits from the G; joined directly, as in abc1234 below, they would
    // yield nothing.
    QTest::newRow("after a letter and a hyphen") << "G-482913 is your Google code"
                                                 << "482913";
    QTest::newRow("phone number alone") << "请致电13800138000咨询"
                                        << "";
    // The run of 11 digits is passed over whole, not cut to its first 8, and the search goes on to
    // 5521.
    QTest::newRow("phone number, then the code") << "客服13800138000：验证码 5521"
                                                 << "5521";
    QTest::newRow("no digits") << "【岚山社区】欢迎回来"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("two codes: the first") << "code 1234, backup 567890"
                                          << "1234";
    QTest::newRow("full-width digits as ASCII") << "验证码：１２３４５６，５分钟内有效"
                                                << "123456";
    // Two ASCII and two full-width digits make one run of 4; counted apart, each pair would be too
    // short.
    QTest::newRow("ASCII and full-width digits in one run") << "码12３４"
                                                            << "1234";
    QTest::newRow("at the very start") << "482913【某某旅行】"
                                       << "482913";
    QTest::newRow("at the very end") << "【某某旅行】您的验证码为482913"
                                     << "482913";
    QTest::newRow("exactly 4 digits") << "PIN 0000"
                                      << "0000";
    QTest::newRow("exactly 8 digits") << "码 12345678"
                                      << "12345678";
    QTest::newRow("3 digits too short") << "5 分钟内有效，编号 123"
                                        << "";
    QTest::newRow("9 digits too long") << "单号 123456789"
                                       << "";
    QTest::newRow("glued to Latin letters") << "ref abc1234 and 1234xyz"
                                            << "";
    QTest::newRow("glued to full-width Latin letters") << "ＡＢ1234"
                                                       << "";
    // A12345 is rejected for its letter without ending the search.
    QTest::newRow("a glued word, then a code") << "order A12345 code 778899"
                                               << "778899";
    QTest::newRow("minutes and amounts are too short") << "10 分钟内有效，金额 99 元"
                                                       << "";
    QTest::newRow("line breaks around the code") << "您的验证码\n654321\n请勿泄露"
                                                 << "654321";
}

void TestVerificationCode::findsTheCode()
{
    QFETCH(QString, message);
    QFETCH(QString, code);
    QCOMPARE(findVerificationCode(message), code);
}

QTEST_APPLESS_MAIN(TestVerificationCode)
#include "test_verificationcode.moc"
