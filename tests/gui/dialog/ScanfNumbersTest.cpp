// The scanf("%d") and scanf("%lf") readings of a box's text.
#include "platform/dialog/ScanfNumbers.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <random>
#include <limits>
#include <optional>
#include <string>

// QFETCH and addColumn need the optional types registered as Qt metatypes.
Q_DECLARE_METATYPE(std::optional<std::int32_t>)
Q_DECLARE_METATYPE(std::optional<double>)

class ScanfNumbersTest : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot supplies rows of input text and expected reading, and the matching slot runs
    // once per row.
    void decimalInt_data();
    void decimalInt();
    void real_data();
    void real();
    // Compares ScanReal with the C library's sscanf on random text.
    void realMatchesCLibraryOnRandomText();
};

void ScanfNumbersTest::decimalInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<std::int32_t>>("expected");
    // An empty optional stands for text with no number at its start, where scanf would convert
    // nothing.
    const std::optional<std::int32_t> none;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

    QTest::newRow("digits") << "2000" << std::optional<std::int32_t>(2000);
    QTest::newRow("leading white space") << " \t\n\v\f\r50" << std::optional<std::int32_t>(50);
    QTest::newRow("trailing text ignored") << "12abc" << std::optional<std::int32_t>(12);
    QTest::newRow("plus sign") << "+7" << std::optional<std::int32_t>(7);
    QTest::newRow("minus sign") << "-13 " << std::optional<std::int32_t>(-13);
    QTest::newRow("leading zeros") << "0010" << std::optional<std::int32_t>(10);
    // Only the 0 before the x is read, as scanf %d does.
    QTest::newRow("hex prefix reads its 0") << "0x1F" << std::optional<std::int32_t>(0);
    QTest::newRow("decimal point ends it") << "3.9" << std::optional<std::int32_t>(3);
    QTest::newRow("largest") << "2147483647" << std::optional<std::int32_t>(kMax);
    QTest::newRow("smallest") << "-2147483648" << std::optional<std::int32_t>(kMin);
    // Values past the int32 range clamp to the nearest limit instead of wrapping: 4294967306 gives
    // 2147483647 and -2147483649 gives -2147483648.
    QTest::newRow("overflow stays at the limit") << "4294967306" << std::optional<std::int32_t>(kMax);
    QTest::newRow("long overflow") << "99999999999999999999999999" << std::optional<std::int32_t>(kMax);
    QTest::newRow("negative overflow") << "-2147483649" << std::optional<std::int32_t>(kMin);
    QTest::newRow("empty") << "" << none;
    QTest::newRow("only spaces") << "   " << none;
    QTest::newRow("letters first") << "abc12" << none;
    QTest::newRow("sign alone") << "-" << none;
    QTest::newRow("space after sign") << "- 5" << none;
    QTest::newRow("two signs") << "+-5" << none;
    // Only ASCII digits count, so full-width digits give no number.
    QTest::newRow("full-width digits") << "１２" << none;
}

void ScanfNumbersTest::decimalInt() {
    QFETCH(QString, text);
    QFETCH(std::optional<std::int32_t>, expected);
    // toStdString converts to UTF-8, so the full-width row reaches ScanDecimalInt as multibyte
    // characters.
    QCOMPARE(ScanDecimalInt(text.toStdString()), expected);
}

void ScanfNumbersTest::real_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");
    const std::optional<double> none;

    QTest::newRow("fraction") << "0.12" << std::optional<double>(0.12);
    QTest::newRow("leading white space") << "  1.223" << std::optional<double>(1.223);
    QTest::newRow("trailing text ignored") << "0.35 mol" << std::optional<double>(0.35);
    // Readings follow the C locale, where only a point separates the fraction.
    QTest::newRow("comma is not a decimal point") << "1,5" << std::optional<double>(1.0);
    QTest::newRow("negative with exponent") << "-1.5e1xyz" << std::optional<double>(-15.0);
    QTest::newRow("no digits after point") << "7." << std::optional<double>(7.0);
    QTest::newRow("no digits before point") << ".5" << std::optional<double>(0.5);
    // An exponent with no digits is left unread, giving 2.
    QTest::newRow("unfinished exponent") << "2e" << std::optional<double>(2.0);
    QTest::newRow("integer") << "+3" << std::optional<double>(3.0);
    QTest::newRow("empty") << "" << none;
    QTest::newRow("only spaces") << "  " << none;
    QTest::newRow("point alone") << "." << none;
    QTest::newRow("letters") << "abc" << none;
    QTest::newRow("sign alone") << "-" << none;
    // Hexadecimal floats are read: 0x1p3 is 1 * 2^3 = 8, and 0x.8 is 8/16 = 0.5.
    QTest::newRow("hex") << "0x1p3" << std::optional<double>(8.0);
    QTest::newRow("hex prefix without digits") << "0x" << none;
    QTest::newRow("hex prefix, then no hex digit") << "-0xg" << none;
    QTest::newRow("hex point") << "0x.8" << std::optional<double>(0.5);
    QTest::newRow("infinity") << " -Infinity!" << std::optional<double>(-HUGE_VAL);
    QTest::newRow("inf, then other text") << "infx" << std::optional<double>(HUGE_VAL);
    // Once past inf, the text must complete infinity, so "infin" fails as a whole instead of
    // falling back to inf; "in" fails because inf is unfinished.
    QTest::newRow("unfinished infinity") << "infin" << none;
    QTest::newRow("unfinished inf") << "in" << none;
}

void ScanfNumbersTest::real() {
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(ScanReal(text.toStdString()), expected);
}

void ScanfNumbersTest::realMatchesCLibraryOnRandomText() {
    // Text made of what numbers are made of, with letters that nearly make words.
    static constexpr char kAlphabet[] = "0123456789..eExXpP+- \tinfityaINFTYg(),";
    // A fixed seed makes the 500000 texts the same on every run.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> length(0, 9);
    // sizeof counts the terminating NUL, so the highest index picked is sizeof - 2.
    std::uniform_int_distribution<int> pick(0, sizeof(kAlphabet) - 2);
    // A C locale set for this thread makes sscanf take the point as decimal separator, whatever
    // the process locale.
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t previous = uselocale(cLocale);
    int differences = 0;
    std::string firstDifference;
    for (int i = 0; i < 500000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += kAlphabet[pick(random)];
        double expected = 0;
        const bool read = std::sscanf(text.c_str(), "%lf", &expected) == 1;
        const std::optional<double> got = ScanReal(text);
        // Both must agree on success. Values are compared bit for bit so 0.0 and -0.0 differ,
        // except NaN, where only being NaN is compared.
        const bool same = read == got.has_value() &&
                          (!read || (std::isnan(expected) ? std::isnan(*got)
                                                          : std::memcmp(&expected, &*got, sizeof expected) == 0));
        // Every difference is counted, but only the first differing text is kept for the message.
        if (!same && differences++ == 0) firstDifference = text;
    }
    // The thread's earlier locale is restored before the C locale is freed.
    uselocale(previous);
    freelocale(cLocale);
    QVERIFY2(differences == 0, qPrintable(QStringLiteral("%1 differences, the first for \"%2\"")
                                              .arg(differences)
                                              .arg(QString::fromStdString(firstDifference))));
}

// Runs the test class without a GUI application; the moc output is included because the Q_OBJECT
// class is declared in this file.
QTEST_GUILESS_MAIN(ScanfNumbersTest)
#include "ScanfNumbersTest.moc"
