#pragma once

#include "compare/comparetable.h"
#include "compare/costsweep.h"
#include "platform/filedialogs.h"
#include "platform/prompts.h"
#include "sorting/itemarray.h"

#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <thread>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class TChartKit;
class TSweepChart;

// The comparison of the methods, "Сравнение методов": both methods on a copy
// of the main row, the pupil's estimates first, then the measured counts;
// and the cost of both against n for a shape of data, as a chart and a
// table, measured off the window's thread. A window of its own beside the
// form, not modal; it goes when it is closed.
//
// Its controls (each name is also the widget's objectName):
//
//   CompareRow       the row compared
//   ComparePredict   the estimates, four fields: ComparePredictDirectComparisons,
//                    ComparePredictDirectExchanges, ComparePredictBinaryComparisons,
//                    ComparePredictBinaryMoves
//   CompareMeasure   "Измерить"
//   CompareCounts    both methods' counts on the row, in large type
//   CompareVerdict   how far each estimate was off
//   CompareShape     the shape of the data the chart is measured on
//   CompareProgress  how far the measuring has got
//   CompareRun       "Остановить" while it measures, "Продолжить" once stopped
//   CompareChart     the chart (made by the chart kit)
//   CompareTable     the same as a table
//   CompareSaveCsv, CompareSavePng, CompareSavePdf  the saves
class TCompareForm : public QWidget
{
    Q_OBJECT

public:
    // The chart and its pictures come from `chartKit`.
    TCompareForm(TMessageBoxes &boxes, TFileDialogs &dialogs, TChartKit &chartKit, QWidget *parent = nullptr);
    ~TCompareForm() override;

    // Compares the methods on a copy of `row` from now on (the counts wait
    // for "Измерить"), shows the window and brings it to the front.
    void startOn(std::span<const qint32> row);

    // True while the cost against n is being measured.
    bool sweeping() const { return m_worker.joinable(); }
    const TCompareTableModel &table() const { return m_table; }

private:
    void measure();
    void shapeChosen();
    void runOrStop();
    void startSweep();
    void stopSweep();
    // Takes what the thread has measured since last time into the chart and
    // the table; ends the run once the thread has.
    void takeMeasured();
    void showSweepState();
    void saveCsv();
    void saveChart(TFileDialog &dialog, const char *format);
    // Runs what the pupil asked for; what fails there becomes the error box.
    template <typename Action>
    void runAction(Action action);
    void closeEvent(QCloseEvent *event) override;

    TMessageBoxes &m_boxes;
    TFileDialogs &m_dialogs;
    TChartKit &m_chartKit;
    TItemArray m_row;
    qint32 m_n = 0;
    TCompareTableModel m_table;
    std::unique_ptr<TCostSweep> m_sweep;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_workerDone{false};
    // What the thread threw, handed over once it has ended.
    std::exception_ptr m_workerFailure;
    std::thread m_worker;
    QTimer m_poll;
    TFileDialog m_csvDialog;
    TFileDialog m_pngDialog;
    TFileDialog m_pdfDialog;

    QLabel *m_rowText;
    QLineEdit *m_predictDirectComparisons;
    QLineEdit *m_predictDirectExchanges;
    QLineEdit *m_predictBinaryComparisons;
    QLineEdit *m_predictBinaryMoves;
    QPushButton *m_measure;
    QLabel *m_counts;
    QLabel *m_verdict;
    QComboBox *m_shape;
    QProgressBar *m_progress;
    QPushButton *m_run;
    TSweepChart *m_chart;
    QTableView *m_tableView;
};
