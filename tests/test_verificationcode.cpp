#include "messages/verificationcode.h"

#include <QtTest>

class TestVerificationCode : public QObject
{
    Q_OBJECT

private slots:
    void findsTheCode_data();
    void findsTheCode();
    void readsRealMessages_data();
    void readsRealMessages();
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

// Messages as banks, shops, couriers and apps send them: the code a code word
// names, never a card's tail, a date, a time, a phone, an order or an amount.
void TestVerificationCode::readsRealMessages_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("code");

    // Chinese, most of them behind a 【brand】.
    QTest::newRow("card tail and amount: none") << "【银行】尾号 1234 的卡消费 56.78 元"
                                                << "";
    QTest::newRow("a year, then the code") << "2026年12月15日 您的验证码是 735102"
                                           << "735102";
    QTest::newRow("bank spending: none")
        << "【招商银行】您尾号8899的信用卡于12月15日14:32消费人民币1288.00元，可用额度 23456 元。"
        << "";
    QTest::newRow("transfer: code before a card tail and an amount")
        << "【工商银行】验证码 482913，您正在向尾号 6688 的账户转账 5000 元，请勿泄露。"
        << "482913";
    QTest::newRow("card's last four, a time, an amount: none")
        << "【银行】您卡号后四位 7788 的卡片于 19:30 在 ATM 取现 2000 元"
        << "";
    QTest::newRow("income and balance with ¥: none")
        << "【银行】您尾号为 4321 的储蓄卡 12月15日 收入 ¥8,000.00，余额 ¥12,345.67。"
        << "";
    QTest::newRow("order and waybill numbers, then the code")
        << "【京东】您的订单 88776655 已发货，快递单号 12345678，验证码 6621 签收时提供给快递员。"
        << "6621";
    QTest::newRow("pickup code, order number after")
        << "【飞鸢快递】您的包裹已到达驿站，取件码 5012，订单号 78451236。"
        << "5012";
    QTest::newRow("code before its word") << "123456 是你的微信验证码，请勿告诉他人。"
                                          << "123456";
    QTest::newRow("校验码 and a masked phone")
        << "【支付宝】校验码 908172，您正在使用手机号 138****1234 登录。"
        << "908172";
    QTest::newRow("masked phone before 动态码")
        << "您的手机号 138****5678 正在登录，动态码 2468，5分钟内有效。"
        << "2468";
    QTest::newRow("确认码, a plate and a time")
        << "【滴滴出行】确认码 3344，司机车牌 京A12345，预计 14:05 到达。"
        << "3344";
    QTest::newRow("digits in the brand")
        << "【12306】您的验证码为 567890，订单 E12345678 请尽快支付。"
        << "567890";
    QTest::newRow("digits in the brand, no code")
        << "【12306】您购买的 12月20日 G1234 次列车已出票。"
        << "";
    QTest::newRow("service phone after the code")
        << "【美团】验证码 4821 ，请在 10 分钟内完成验证。客服电话 10107888。"
        << "4821";
    QTest::newRow("date and time before the code")
        << "【淘宝】您于 2026-12-15 10:30 申请修改密码，验证码 739201。"
        << "739201";
    QTest::newRow("data volume and balance: none")
        << "【中国移动】您本月已用流量 1024 MB，余额 35.60 元。"
        << "";
    QTest::newRow("hotline and a year: none")
        << "【银行】温馨提示：2026年12月15日起，客服热线 95588 服务时间调整。"
        << "";
    QTest::newRow("phone to call: none") << "【快递】包裹到了，请致电 13800138000 或回复 1 确认。"
                                         << "";
    QTest::newRow("grouped by a space") << "【抖音】482 913 是你的验证码，10分钟内有效"
                                        << "482913";
    QTest::newRow("grouped by a hyphen") << "【QQ】验证码 123-456，用于QQ登录"
                                         << "123456";
    QTest::newRow("动态密码 and an amount")
        << "【平安银行】您的动态密码为 778899，交易金额 2500.00 元，请勿泄露。"
        << "778899";
    QTest::newRow("full-width code and comma") << "【小红书】验证码：５５６６７７，５分钟内有效"
                                               << "556677";
    QTest::newRow("a count of minutes beside the code") << "验证码 1234 5 分钟内有效"
                                                        << "1234";
    QTest::newRow("code before a phone's tail") << "验证码 5521，手机尾号 0099 的用户您好"
                                                << "5521";
    // The demo site's shapes.
    QTest::newRow("demo: code before （登录验证码）")
        << "【云雀出行】4821（登录验证码）。工作人员不会向您索要，请勿告诉他人。"
        << "4821";
    QTest::newRow("demo: after 绑定手机")
        << "【木槿商城】绑定手机 & 支付验证码 0417，请勿将验证码告知 <任何人>。"
        << "0417";
    QTest::newRow("demo: English")
        << "[晴川租车] Your verification code is 5520. It expires in 15 minutes."
        << "5520";

    // English.
    QTest::newRow("verification code is")
        << "Your verification code is 482913. It expires in 10 minutes."
        << "482913";
    QTest::newRow("code and colon") << "Your code: 8963"
                                    << "8963";
    QTest::newRow("do not share") << "Your Tavrimo code is 1234. Do not share it with anyone."
                                  << "1234";
    QTest::newRow("code before its word, English")
        << "123456 is your Instagram code. Don't share it."
        << "123456";
    QTest::newRow("PIN and a dollar amount")
        << "Use 4821 as your PIN to confirm the payment of $1,250.00."
        << "4821";
    QTest::newRow("OTP and a time") << "Your OTP for login is 908172. Valid till 10:45 PM."
                                    << "908172";
    QTest::newRow("card ending, amount, date: none")
        << "Chase: card ending in 4242 was charged $56.78 on Dec 15, 2026."
        << "";
    QTest::newRow("order number: none") << "Your order #12345678 has shipped. Track it online."
                                        << "";
    QTest::newRow("one-time password in groups")
        << "Amazon: Your one-time password is 556 781. Never share it."
        << "556781";
    QTest::newRow("Google's word after the code") << "G-482913 is your Google verification code."
                                                  << "482913";
    QTest::newRow("date and time around the code")
        << "On 12/15/2026 at 09:30 your code 1357 was used."
        << "1357";
    QTest::newRow("phone to call, then the PIN")
        << "Call 95588 or reply STOP. Your PIN 2468 expires on 2026-12-20."
        << "2468";
    QTest::newRow("a word that starts like a month") << "Amazon Marketplace 4821 is your code"
                                                     << "4821";
    QTest::newRow("a year after a month in full: none")
        << "On 15 December 2026 your PIN was changed."
        << "";
    QTest::newRow("amount in USD: none") << "Your balance is USD 1234. Thank you."
                                         << "";
    QTest::newRow("account number beside the code") << "Your account 5566: verification code 7788"
                                                    << "7788";
    QTest::newRow("grouped phone number: none") << "Reply 1 to confirm, or call 4000-123-456."
                                                << "";
    QTest::newRow("masked phone, then the code") << "Sign-in from +86 138****8000. Code: 202612"
                                                 << "202612";
    QTest::newRow("letters in the code: none") << "Your Steam Guard code: F7K2M"
                                               << "";
}

void TestVerificationCode::readsRealMessages()
{
    QFETCH(QString, message);
    QFETCH(QString, code);
    QCOMPARE(findVerificationCode(message), code);
}

QTEST_APPLESS_MAIN(TestVerificationCode)
#include "test_verificationcode.moc"
