#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// What the two information windows share: a fixed size, centred on the main window each time
// they are shown, hidden (never destroyed) by closing, and never the reason the program ends.
class InfoWindow : public QWidget {
    Q_OBJECT
public:
    InfoWindow(QWidget* mainWindow, QSize clientSize, Qt::WindowFlags buttons);

protected:
    void showEvent(QShowEvent* event) override;

    QLabel* addLabel(QWidget* parent, const QString& text, QPoint at);
    QLabel* addPicture(const QString& name, const QString& path, QRect where);

private:
    QPointer<QWidget> mainWindow_;
};
