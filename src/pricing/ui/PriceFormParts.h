#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;
namespace platform {
class DataGrid;
}

// The parts that the price calculator and the decision aid build alike.
namespace pricing::ui {

// A short input field with its object name and default text.
QLineEdit *field(QWidget *owner, const char *name, const QString &text);
// A hidden warning mark shown beside a field that a check refused.
QLabel *errorMark(QWidget *owner, const char *name);
// A field followed by its mark.
QHBoxLayout *withMark(QWidget *field, QLabel *mark);
// The grid of the priced rows: Site, Transporteur, PrixTHT, Détails; read only; the explanation wraps and is
// shown whole; a click on a title sorts on that column (again: the other way).
platform::DataGrid *resultGrid(QWidget *owner, const char *name);

} // namespace pricing::ui
