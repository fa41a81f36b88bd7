/*
 * Sets up the frame the information windows share: a parentless top-level window with a title,
 * system menu, close button and whatever extra buttons are passed in, fixed to the given size. It
 * also gives helpers that place text labels and scaled pictures in the window.
 */
#include "InfoWindow.h"

#include "Resources.h"

#include <QLabel>
#include <QPixmap>
#include <QShowEvent>

InfoWindow::InfoWindow(QWidget* mainWindow, QSize clientSize, Qt::WindowFlags buttons)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | buttons),
      mainWindow_(mainWindow) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(Resources::applicationIcon());
    setFont(Resources::sansFont(11));
    setFixedSize(clientSize);
}

void InfoWindow::showEvent(QShowEvent* event) {
    // Only a show the program asks for recentres the window; a spontaneous one, coming from the
    // window system, leaves it where it is.
    if (mainWindow_ && !event->spontaneous()) {
        QRect frame = frameGeometry();
        frame.moveCenter(mainWindow_->frameGeometry().center());
        move(frame.topLeft());
    }
    QWidget::showEvent(event);
}

QLabel* InfoWindow::addLabel(QWidget* parent, const QString& text, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->move(at);
    label->adjustSize();
    return label;
}

QLabel* InfoWindow::addPicture(const QString& name, const QString& path, QRect where) {
    Resources::load();
    auto* picture = new QLabel(this);
    picture->setObjectName(name);
    picture->setGeometry(where);
    picture->setPixmap(QPixmap(path)); // a missing picture leaves the place empty
    picture->setScaledContents(true);
    return picture;
}
