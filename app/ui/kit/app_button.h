#pragma once

#include <QAbstractButton>
#include <QFont>
#include <functional>
#include <optional>

#include "core/app_enums.h"

// How a button is coloured.
enum class BtnKind { primary, secondary, ghost, danger, success, signup };

// The app's ordinary button: rounded, coloured by kind, with an optional icon (assets/icons).
// Disabled (half transparent, ignores taps) without an onPressed callback or while loading.
class AppButton : public QAbstractButton {
    Q_OBJECT
public:
    AppButton(QString label, std::function<void()> onPressed, BtnKind kind = BtnKind::primary,
              QWidget *parent = nullptr);

    AppButton &setIconName(const QString &icon);
    AppButton &setLoading(bool loading);
    AppButton &setSmall(bool small);
    AppButton &setExpand(bool expand);
    AppButton &setIconAfter(bool after);
    void setOnPressed(std::function<void()> onPressed);

    BtnKind kind() const { return m_kind; }
    bool isLoading() const { return m_loading; }
    QString iconName() const { return m_icon; }
    // What the face shows: the label, or "…" while loading.
    QString shownText() const;
    QColor fillColor() const;
    QColor foregroundColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *) override;

private:
    void refreshEnabled();
    QFont labelFont() const;
    // The shown text's width on one line and the label font's line height, measured once per text
    // and font: a long list asks each of its buttons for its height many times per layout, and
    // shaping the text every time made the layouts of long lists slow.
    struct TextMeasure {
        QString text;
        QFont font;
        qreal advance = 0;
        int height = 0;
        mutable qreal twoLine = -1; // the narrowest width for whole words on two lines, once asked
    };
    const TextMeasure &measure() const;
    qreal twoLineAdvance() const;
    mutable std::optional<TextMeasure> m_measure;
    QString m_label;
    std::function<void()> m_onPressed;
    BtnKind m_kind;
    QString m_icon;
    bool m_loading = false, m_small = false, m_expand = false, m_iconAfter = false;
};

// "Show more (n)" under a list that shows a page of its rows: n rows are not shown yet.
AppButton *showMoreButton(qsizetype left, std::function<void()> onPressed, BtnKind kind = BtnKind::secondary);
