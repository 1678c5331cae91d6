// Opening the catch log view in the window's own list: its model over the
// records and the list view showing them, as the window does on a
// double-click on the tackle box.
#include <QApplication>
#include <QListView>
#include <QWidget>
#include <memory>

#include "ViewOpenBench.h"
#include "front/qt/CatchListModel.h"
#include "front/qt/QtControls.h"
#include "toolkit/Layout.h"

namespace {

using namespace pelorin;

void BM_OpenViewQtList(benchmark::State& state) {
  QWidget window;
  LazyCatchLogWidgets widgets([&window] {
    auto made = std::make_unique<CatchLogWidgets>(&window);
    QListView& view = made->list1;
    view.setGeometry(layout::kList1.x, layout::kList1.y, layout::kList1.width,
                     layout::kList1.height);
    view.setModel(&made->items);
    view.setUniformItemSizes(true);
    return made;
  });
  window.show();
  QtListBox list(widgets);
  bench::benchmarkViewOpen(state, list, [&] {
    widgets.get().items.commit();
    QCoreApplication::processEvents();
  });
}
BENCHMARK(BM_OpenViewQtList)->Apply(bench::longLogSizes);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
