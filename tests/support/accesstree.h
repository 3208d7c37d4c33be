#ifndef TAVRIMO_ACCESSTREE_H
#define TAVRIMO_ACCESSTREE_H

#include <QString>

class QAccessibleInterface;
class QObject;
class QWidget;

// The interface of `object` as a screen reader finds it, walking down the
// accessible tree from its window; nothing when it is not in the tree. Table
// cells are not searched: no widget of ours is among them.
QAccessibleInterface *inAccessibleTree(QWidget *window, const QObject *object);

// The name of the label that names a widget to readers that read labels.
QString accessibleLabelName(QAccessibleInterface *iface);

#endif // TAVRIMO_ACCESSTREE_H
