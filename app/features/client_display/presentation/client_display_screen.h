#pragma once

#include <optional>

#include <QJsonObject>
#include <QWidget>

class QLabel;

// All that the window facing the producer shows: the company name, whether the scale is
// connected, and the weight in large glowing red digits with its unit. Everything it learns comes
// from its start arguments and from the main window's "updateWeight" calls.
class ClientDisplayScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int minWeightFontSize = 60;
    static constexpr int maxWeightFontSize = 300;

    explicit ClientDisplayScreen(QJsonObject arguments, QWidget *parent = nullptr);

    // Answers a call of the main window; every call gets an empty reply.
    QString handleMethodCall(const QString &method, const QString &argument);

    QString weightText() const { return _weightText; }
    QString unit() const { return _unit; }
    bool isConnected() const { return _connected; }
    // The digits' size after fitting them in the window.
    int weightFontSize() const;

    // "12.5" gives 012.500; anything that is not a number gives 000.000.
    static QString formatWeight(const QJsonValue &weight);
    // One fifth of the window's width, kept between 60 and 300.
    static int weightFontSizeFor(int windowWidth);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildLayout(const QString &companyName);
    void showValues();
    void fitWeightBlock();

    QString _weightText = QStringLiteral("000.000");
    QString _unit = QStringLiteral("kg");
    bool _connected = false;
    // What the badge and the digits' block were last drawn for: restyling or refitting them at every
    // reading cost more than the paint itself.
    std::optional<bool> _badgeShowsConnected;
    qsizetype _fittedTextLength = -1;
    QLabel *_companyLabel = nullptr;
    QLabel *_badge = nullptr;
    QLabel *_weightLabel = nullptr;
    QLabel *_unitLabel = nullptr;
    QLabel *_footer = nullptr;
};
