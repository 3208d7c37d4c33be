#include "linklabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The label as a screen reader should find it: a link named by its text,
// with the action that opens it.
class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(LinkLabel *label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QTextDocument shown;
            shown.setHtml(static_cast<const LinkLabel *>(widget())->text());
            return shown.toPlainText();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction()) {
            static_cast<LinkLabel *>(widget())->activate();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
};

QAccessibleInterface *linkLabelAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("LinkLabel") && object && object->isWidgetType()) {
        return new LinkAccessible(static_cast<LinkLabel *>(object));
    }
    return nullptr;
}

QString firstLink(const QString &text)
{
    QTextDocument document;
    document.setHtml(text);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isAnchor()) {
                return format.anchorHref();
            }
        }
    }
    return QString();
}

} // namespace

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(linkLabelAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    setFocusPolicy(Qt::StrongFocus);
    // Not through QLabel's constructor: the text's change would ask for the
    // label's interface before it is a LinkLabel, and that one would stay.
    setText(text);
}

void LinkLabel::activate()
{
    emit linkActivated(firstLink(text()));
}

QRect LinkLabel::focusFrameRect() const
{
    // The text's own size: the hint less the frame and margin around it.
    const QMargins spacing(margin(), margin(), margin(), margin());
    const QRect area = contentsRect().marginsRemoved(spacing);
    const QSize textSize = sizeHint().shrunkBy(contentsMargins() + spacing).boundedTo(area.size());
    const QRect text = QStyle::alignedRect(layoutDirection(), alignment(), textSize, area);
    // A pixel of room on each side, within the label.
    return text.adjusted(-1, -1, 1, 1).intersected(rect());
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        // A held key would open the link again each time its window closes.
        if (!event->isAutoRepeat()) {
            activate();
        }
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = focusFrameRect();
    frame.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

bool LinkLabel::focusNextPrevChild(bool next)
{
    // Tab leaves at once: the label's text would first step through its
    // links, a key press for nothing with one link.
    return QWidget::focusNextPrevChild(next);
}
