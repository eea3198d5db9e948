// A window whose texts moved on since its translation was last refreshed.
#include <QWidget>

class Window : public QWidget {
    Q_OBJECT
public:
    Window()
    {
        setWindowTitle(tr("Open"));
        setToolTip(tr("A text added since"));
    }
};
