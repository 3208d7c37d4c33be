#include "filterbar.h"

#include "numberfilter.h"
#include "numbertable.h"
#include "tablesearch.h"
#include "textsearchfield.h"
#include "widgets/celltextdelegate.h"
#include "widgets/readerlabel.h"
#include "widgets/textcolumns.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

// A count is not redone while the user looks through a list of choices:
// the list would change under the pointer.
const int RecountWhileListOpenMs = 200;

QString choiceText(const QString &text, int count)
{
    // In one pass: a text may hold "%2" itself.
    return QStringLiteral("%1 (%2)").arg(lineBreaksAsSpaces(text), QString::number(count));
}

// "All" first, then each text with its count, keeping the choice made. A
// chosen text that no row holds any more stays, with no rows, until another
// is chosen: a run starts on an empty table and should still be filtered.
void fillChoices(QComboBox *box, const QString &all, const QVector<TextCount> &counts)
{
    const QVariant chosen = box->currentData(); // not valid for "all"
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItem(all);
    int current = 0;
    for (const TextCount &count : counts) {
        box->addItem(choiceText(count.text, count.count), count.text);
        if (chosen.isValid() && count.text == chosen.toString()) {
            current = box->count() - 1;
        }
    }
    if (chosen.isValid() && current == 0) {
        box->addItem(choiceText(chosen.toString(), 0), chosen);
        current = box->count() - 1;
    }
    box->setCurrentIndex(current);
}

QComboBox *choiceBox(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // As wide as a dozen characters, whatever the texts: the bar does not
    // move as counts grow. The open list shows them whole.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    return box;
}

} // namespace

FilterBar::FilterBar(NumberTable *table, TextSearch &search, QWidget *parent)
    : QWidget(parent)
    , m_table(table)
{
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("filterClose"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setAutoRaise(true);
    m_close->setToolTip(QStringLiteral("关闭"));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("filterNumber"));
    m_number->setPlaceholderText(QStringLiteral("号码包含…"));
    m_country = choiceBox("filterCountry", this);
    m_status = choiceBox("filterStatus", this);
    m_shown = new QLabel(this);
    m_shown->setObjectName(QStringLiteral("filterShown"));
    m_shown->setTextFormat(Qt::PlainText);
    m_close->setAccessibleName(QStringLiteral("关闭筛选"));
    m_number->setAccessibleName(QStringLiteral("号码包含"));
    setReaderName(m_country, QStringLiteral("国家"));
    setReaderName(m_status, QStringLiteral("号码状态"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_close);
    row->addWidget(m_number, 1);
    m_texts = new TextSearchField(search, *m_table, row, m_shown, this);
    row->addWidget(m_texts->field(), 1);
    row->addWidget(m_country);
    row->addWidget(m_status);
    row->addWidget(m_shown);

    m_recount.setSingleShot(true);
    connect(&m_recount, &QTimer::timeout, this, &FilterBar::recount);
    const QAbstractItemModel *rows = m_table->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, &FilterBar::recountLater);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &FilterBar::recountLater);
    connect(rows, &QAbstractItemModel::modelReset, this, &FilterBar::recountLater);
    connect(rows, &QAbstractItemModel::dataChanged, this, &FilterBar::recountLater);

    connect(m_close, &QToolButton::clicked, this, &FilterBar::leave);
    // Each list counts what the other parts let through; a list is not
    // refilled while its own choice changes.
    connect(m_number, &QLineEdit::textChanged, this,
            [this] { applyFilter({m_country, m_status}); });
    connect(m_texts->field(), &QLineEdit::returnPressed, this,
            [this] { m_texts->searchIn(numbersShownBy(*m_table, currentFilter())); });
    connect(m_texts, &TextSearchField::withTextChanged, this,
            [this] { applyFilter({m_country, m_status}); });
    connect(m_country, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { applyFilter({m_status}); });
    connect(m_status, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { applyFilter({m_country}); });
    // Escape in the table too, where an open editor does not pass it on.
    m_table->installEventFilter(this);
    recount();
}

void FilterBar::focusText()
{
    m_number->setFocus(Qt::ShortcutFocusReason);
    m_number->selectAll();
}

void FilterBar::followInTabOrder(QWidget *previous)
{
    // The fields first, where the focus lands, then the button that closes.
    setTabOrder(previous, m_number);
    setTabOrder(m_number, m_texts->field());
    setTabOrder(m_texts->field(), m_country);
    setTabOrder(m_country, m_status);
    setTabOrder(m_status, m_close);
}

void FilterBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FilterBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            leave();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FilterBar::leave()
{
    // What the user looked at stays in view as the other rows come back: the
    // selected row, else the top row. Once the table has laid the rows out.
    const std::optional<int> selected = m_table->selectedRow();
    const int top = m_table->rowAt(0);
    // A search stops with the bar: nothing it still finds is shown.
    m_texts->end();
    m_table->setRowFilter({});
    if (selected || top >= 0) {
        const QPersistentModelIndex anchor(m_table->model()->index(selected ? *selected : top, 0));
        const auto hint = selected ? QAbstractItemView::PositionAtCenter
                                   : QAbstractItemView::PositionAtTop;
        NumberTable *table = m_table;
        QTimer::singleShot(0, table, [table, anchor, hint] {
            if (anchor.isValid()) {
                table->scrollTo(anchor, hint);
            }
        });
    }
    if (QLayout *layout = parentWidget() ? parentWidget()->layout() : nullptr) {
        layout->removeWidget(this);
    }
    hide();
    m_table->setFocus(Qt::OtherFocusReason);
    // Called from one of its own handlers: it goes once they are done.
    deleteLater();
    emit closed();
}

NumberFilter FilterBar::currentFilter() const
{
    NumberFilter filter;
    filter.digits = numberDigits(m_number->text());
    if (m_country->currentIndex() > 0) {
        filter.country = m_country->currentData().toString();
    }
    if (m_status->currentIndex() > 0) {
        filter.status = m_status->currentData().toString();
    }
    return filter;
}

NumberFilter FilterBar::shownFilter() const
{
    NumberFilter filter = currentFilter();
    filter.withText = m_texts->withText();
    return filter;
}

void FilterBar::applyFilter(std::initializer_list<QComboBox *> stale)
{
    const NumberFilter filter = shownFilter();
    // The row selected when a search began is hidden until it is found, and
    // then selected again; rows found above it do not push it out of view.
    if (filter.withText) {
        if (const std::optional<int> row = m_table->selectedRow()) {
            m_keptSelection = m_table->model()->index(*row, 0);
        }
    } else {
        m_keptSelection = QPersistentModelIndex();
    }
    m_table->setRowFilter(filter);
    if (m_keptSelection.isValid() && !m_table->isRowHidden(m_keptSelection.row())) {
        if (!m_table->selectedRow()) {
            m_table->selectRow(m_keptSelection.row());
        }
        m_table->scrollTo(m_keptSelection);
    }
    showShownCount();
    for (QComboBox *box : stale) {
        refill(box);
    }
}

void FilterBar::recountLater()
{
    if (!m_recount.isActive()) {
        m_recount.start(0);
    }
}

void FilterBar::recount()
{
    showShownCount();
    refill(m_country);
    refill(m_status);
}

void FilterBar::refill(QComboBox *box)
{
    if (box->view()->isVisible()) {
        m_recount.start(RecountWhileListOpenMs);
        return;
    }
    QVector<FilterRow> rows;
    rows.reserve(m_table->rowCount());
    const QStringList statuses = m_table->statuses();
    const QStringList countries = m_table->countries();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        rows.append({m_table->rowNumber(row), statuses.at(row), countries.at(row)});
    }
    if (box == m_country) {
        fillChoices(box, QStringLiteral("全部国家"), countryChoices(rows, shownFilter()));
    } else {
        fillChoices(box, QStringLiteral("全部状态"), statusChoices(rows, shownFilter()));
    }
}

void FilterBar::showShownCount()
{
    const int total = m_table->rowCount();
    // As wide as the widest count of this many rows: the field and the lists
    // beside it stay where they are as the count changes. Measured as the
    // label measures itself, with a pixel for rounding.
    const QFontMetrics metrics = m_shown->fontMetrics();
    const QString widest = QStringLiteral("显示 %1 / %1").arg(widestDigits(
        QString(QString::number(total).size(), QLatin1Char('0')), metrics));
    const int width = qMax(metrics.horizontalAdvance(widest),
                           metrics.size(Qt::TextSingleLine, widest).width())
        + 1;
    m_shown->setMinimumWidth(qMax(m_shown->minimumWidth(), width));
    m_shown->setText(QStringLiteral("显示 %1 / %2").arg(m_table->shownRowCount()).arg(total));
}
