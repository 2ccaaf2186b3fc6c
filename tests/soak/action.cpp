/*
 * Puts a played action into words: scriptOf joins its keys into one key script and adds a # remark
 * that names the command and, through describeFault, the fault of each step that has one.
 */
#include "soak/action.h"

namespace txr::soak {

std::size_t Action::keyCount() const {
  std::size_t count = 0;
  for (const Step& step : steps) count += step.items.size();
  return count;
}

std::string describeFault(const SaveFault& fault) {
  // A disk limit is looked at first, so it hides an operation fault set beside it; with neither,
  // there is no fault to describe.
  if (fault.diskRoom) return "the disk is full after " + std::to_string(*fault.diskRoom) + " more bytes";
  if (!fault.operation) return "no fault";
  const testing::FileFault& op = *fault.operation;
  std::string text = "operation " + std::string(testing::fileOperationName(op.operation)) + " " + std::to_string(op.nth);
  if (op.kind == testing::FileFault::Kind::ShortCount) return text + " moves half its bytes";
  return text + " fails with DOS error " + std::to_string(static_cast<int>(op.error));
}

std::string scriptOf(const Action& action) {
  std::string script;
  for (const Step& step : action.steps) {
    for (const std::string& item : step.items) {
      if (!script.empty()) script += ' ';
      script += item;
    }
  }
  script += "  # " + std::string(action.command);
  for (const Step& step : action.steps) {
    if (step.fault) script += "; while the save runs, " + describeFault(*step.fault) + " (txrplay makes no faults)";
  }
  return script;
}

}  // namespace txr::soak
