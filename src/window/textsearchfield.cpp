#include "textsearchfield.h"

#include "numbertable.h"
#include "search/textsearch.h"
#include "tablesearch.h"
#include "widgets/noteline.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

TextSearchField::TextSearchField(TextSearch &search, NumberTable &table, QBoxLayout *row,
                                 QWidget *after, QWidget *bar)
    : QObject(bar)
    , m_search(&search)
    , m_table(table)
{
    m_field = new QLineEdit(bar);
    m_field->setObjectName(QStringLiteral("filterText"));
    m_field->setPlaceholderText(QStringLiteral("短信包含…（如 抖音）"));
    m_field->setToolTip(QStringLiteral("按回车读取各号码的短信，只显示收到过含这段文字的短信的号码"));
    m_field->setAccessibleName(QStringLiteral("短信包含"));
    m_field->setAccessibleDescription(m_field->toolTip());
    m_field->setClearButtonEnabled(true);
    m_field->installEventFilter(this);
    m_line = new NoteLine(row, after, bar);
    m_line->setObjectName(QStringLiteral("filterSearchLine"));

    const QAbstractItemModel *rows = m_table.model();
    connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { rowsGoing(first, last); });
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &TextSearchField::rowsGone);
    connect(rows, &QAbstractItemModel::modelReset, this, &TextSearchField::rowsGone);
    connect(m_search, &TextSearch::numberRead, this, &TextSearchField::numberRead);
    connect(m_search, &TextSearch::found, this, &TextSearchField::found);
    connect(m_search, &TextSearch::progressed, this, &TextSearchField::progressed);
    connect(m_search, &TextSearch::finished, this, &TextSearchField::finished);
}

TextSearchField::~TextSearchField()
{
    if (m_search) {
        disconnect(m_search, nullptr, this, nullptr);
        m_search->stop();
    }
}

void TextSearchField::searchIn(const QStringList &numbers)
{
    const QString word = m_field->text().trimmed();
    if (!m_search) {
        return;
    }
    if (word.isEmpty()) {
        m_search->stop();
        say(QString());
        if (m_withText) {
            m_withText.reset();
            emit withTextChanged();
        }
        return;
    }
    // Rows show as they are found: none until the first.
    m_withText = QSet<QString>();
    emit withTextChanged();
    m_search->start(numbers, word);
    // Pages read a moment ago may have said it all already.
    if (m_search->isRunning()) {
        say(m_search->tally().progressText());
    }
}

void TextSearchField::say(const QString &text)
{
    m_line->say(text);
    // Screen readers hear the line as it changes, wherever the focus is.
    QAccessibleEvent changed(m_line, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void TextSearchField::end()
{
    if (m_search) {
        disconnect(m_search, nullptr, this, nullptr);
        m_search->stop();
    }
    m_withText.reset();
}

bool TextSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress && m_search
        && m_search->isRunning()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            m_search->stop();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TextSearchField::rowsGoing(int first, int last)
{
    if (!m_search || !m_search->isRunning()) {
        return;
    }
    for (int row = first; row <= last; ++row) {
        m_going.append(m_table.rowNumber(row));
    }
}

void TextSearchField::rowsGone()
{
    const QStringList going = std::exchange(m_going, {});
    if (!m_search || !m_search->isRunning()) {
        return;
    }
    if (m_table.rowCount() == 0) {
        m_search->stop();
        return;
    }
    for (const QString &number : going) {
        if (!tableHasNumber(m_table, number)) {
            m_search->drop(number);
        }
    }
}

void TextSearchField::numberRead(const QString &number, int match)
{
    if (const ReadPage *page = m_search->known(number)) {
        setNumberNote(m_table, number, readPageNote(*page, match));
    }
}

void TextSearchField::found(const QString &number)
{
    if (m_withText) {
        m_withText->insert(number);
        emit withTextChanged();
    }
}

void TextSearchField::progressed()
{
    if (m_search->isRunning()) {
        say(m_search->tally().progressText());
    }
}

void TextSearchField::finished(bool stopped)
{
    say(m_search->tally().endText(stopped));
}
