#include "runprogressbar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>

namespace {

// The bar as a screen reader finds it: its value in numbers, and as the text
// the bar would show ("3 / 20 页") rather than the bare count of pages.
class RunProgressAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit RunProgressAccessible(QProgressBar *bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? bar()->text() : QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant &) override {} // read only
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    QProgressBar *bar() const { return static_cast<QProgressBar *>(widget()); }
};

QAccessibleInterface *runProgressAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("RunProgressBar") && object && object->isWidgetType()) {
        return new RunProgressAccessible(static_cast<QProgressBar *>(object));
    }
    return nullptr;
}

} // namespace

RunProgressBar::RunProgressBar(QGridLayout *grid, int row, int column, QWidget *parent)
    : QProgressBar(parent)
    , m_grid(grid)
    , m_row(row)
    , m_column(column)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(runProgressAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setTextVisible(false);
    // Too slim to show its text; screen readers read it as the bar's value.
    setFormat(QStringLiteral("%v / %m 页"));
    setAccessibleName(QStringLiteral("采集进度"));
    setMaximumHeight(8);
    // Not Expanding, as a bar is by default: an expanding cell would take the
    // row's spare width from the controls beside it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setVisible(false);
}

QSize RunProgressBar::sizeHint() const
{
    return {0, QProgressBar::sizeHint().height()};
}

QSize RunProgressBar::minimumSizeHint() const
{
    return {0, QProgressBar::minimumSizeHint().height()};
}

void RunProgressBar::begin(int pages)
{
    setRange(0, pages);
    setValue(0);
    m_grid->addWidget(this, m_row, m_column);
    setVisible(true);
}

void RunProgressBar::end()
{
    setVisible(false);
    m_grid->removeWidget(this);
}
