/*
 * Searches Qt's accessible tree depth first for the interface that stands for an object, and reads
 * a label's name through an interface's relations.
 */
#include "accesstree.h"

#include <QAccessible>
#include <QWidget>

namespace {

QAccessibleInterface *below(QAccessibleInterface *root, const QObject *object)
{
    if (root->object() == object) {
        return root;
    }
    // Tested after the object itself, so that a table can be found although its children are not
    // walked.
    if (root->role() == QAccessible::Table) {
        return nullptr;
    }
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *child = root->child(i)) {
            if (QAccessibleInterface *found = below(child, object)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

QAccessibleInterface *inAccessibleTree(QWidget *window, const QObject *object)
{
    return below(QAccessible::queryAccessibleInterface(window), object);
}

QString accessibleLabelName(QAccessibleInterface *iface)
{
    // With several labels the first one counts.
    const auto labels = iface->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}
