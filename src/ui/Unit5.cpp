/*
 * Builds the window about the program's makers and turns its address label into a mail link. The
 * constructor lays out two pictures and a raised panel of centred text lines from ContactSettings.
 * The address label is styled like a link and watched by the window's own eventFilter. A
 * left-button release on it calls Label8Click, which hands the mailto URL from mailLink to the
 * desktop's mail handler.
 */
#include "Unit5.h"

#include "ContactSettings.h"
#include "Resources.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

TForm5::TForm5(QWidget* mainWindow)
    : InfoWindow(mainWindow, QSize(546, 396), Qt::WindowMinimizeButtonHint) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Інформація про нас..."));

    Image1 = addPicture(QStringLiteral("Image1"), QStringLiteral(":/pictures/about-us-side.jpg"),
                        QRect(0, 0, 185, 401));
    Image2 = addPicture(QStringLiteral("Image2"), QStringLiteral(":/pictures/about-us-logo.jpg"),
                        QRect(272, 24, 161, 103));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(224, 160, 265, 185);

    // Centred lines across the panel, top to bottom.
    const auto centred = [this](const char* text, int top, const QFont& font) {
        auto* label = new QLabel(QString::fromUtf8(text), Panel1);
        label->setFont(font);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Each line spans the panel less two pixels at each side and is exactly one line of its
        // font tall, so the text is centred across the panel. QLabel does not wrap by default, so
        // a longer line is not broken.
        label->setGeometry(2, top, Panel1->width() - 4, QFontMetrics(font).height());
        return label;
    };
    // This is a copy of the window's font taken before any change, and the link font below is also
    // derived from it.
    const QFont plain = font();
    centred(ContactSettings::makerLine1, 8, plain);
    centred(ContactSettings::makerLine2, 24, Resources::sansFont(13, true));
    centred(ContactSettings::makerLine3, 42, plain);
    centred(ContactSettings::addressLine1, 66, plain);
    centred(ContactSettings::addressLine2, 82, plain);
    centred("Побажання і зауваження відправляйте", 110, plain);
    centred("на електронну адресу", 126, plain);

    Label8 = addLabel(Panel1, QString::fromUtf8(ContactSettings::shownContactAddress), {80, 155});
    Label8->setObjectName(QStringLiteral("Label8"));
    QFont link = plain;
    link.setUnderline(true);
    Label8->setFont(link);
    // Shrinking the label to its underlined text keeps the pointing cursor and the clicks on the
    // text rather than on empty space beside it.
    Label8->adjustSize();
    QPalette palette = Label8->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    Label8->setPalette(palette);
    Label8->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the window filters the label's events to catch the release.
    Label8->installEventFilter(this);

    Button1 = new QPushButton(QStringLiteral("Закрити"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(456, 352, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
}

void TForm5::Button1Click() {
    close();
}

QUrl TForm5::mailLink() {
    // For an address X this gives "mailto:X?": the trailing "?" opens an empty query.
    return QUrl(QStringLiteral("mailto:") + QString::fromUtf8(ContactSettings::mailLinkAddress) +
                QStringLiteral("?"));
}

// Without a mail program nothing happens; the user is not told.
void TForm5::Label8Click() {
    QDesktopServices::openUrl(mailLink());
}

bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on the address label opens mail. Returning true consumes that
    // release, and every other event goes on to InfoWindow's filter.
    if (watched == Label8 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label8Click();
        return true;
    }
    return InfoWindow::eventFilter(watched, event);
}
