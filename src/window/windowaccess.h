#ifndef TAVRIMO_WINDOWACCESS_H
#define TAVRIMO_WINDOWACCESS_H

class QComboBox;
class QLabel;
class QWidget;

// The main window's controls, in the order the eye reads them: the table,
// then the bottom row left to right.
struct WindowControls
{
    QWidget *table;
    QWidget *about;
    QWidget *fetch;
    QComboBox *pages;
    QLabel *pagesLabel; // "页", after the page chooser
    QWidget *sponsor;
};

// Tab walks the controls in that order and Shift+Tab back; the page chooser
// is named for what it chooses, and its label names it to screen readers
// that read labels rather than names.
void arrangeWindowAccess(const WindowControls &controls);

#endif // TAVRIMO_WINDOWACCESS_H
