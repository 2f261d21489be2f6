// task_definitions.h - task dialogs as the host's definition file describes
// them: texts, icon and buttons, found by key.
#pragma once

#include <string>
#include <vector>

namespace brimlo::uilib {

struct TaskButton {
  int id = 0;
  std::wstring text;
  std::wstring note;          ///< second line of a command link
  bool command_link = false;  ///< a large button with a note, rather than a push button
};

enum class TaskIcon { none, information, warning, error, question };

struct TaskDefinition {
  std::wstring key;
  std::wstring caption;
  TaskIcon icon = TaskIcon::none;
  std::wstring main_instruction;
  std::wstring content;
  std::wstring footer;
  std::vector<TaskButton> buttons;  ///< in the order they are offered
  int default_button = 0;           ///< the first button's id unless the file names one
};

struct XmlElement;

/// Finds definition key among the <TaskDialog> elements of a <TaskDialogs>
/// document and puts values in for "{0}", "{1}" ... in its texts. False with
/// the reason when the key is not defined or its definition is faulty.
bool find_task_definition(const XmlElement& root, const std::wstring& key, const std::vector<std::wstring>& values,
                          TaskDefinition& definition, std::string& error);

/// The same in a component file; false with the reason also when the file
/// cannot be read.
bool load_task_definition(const std::wstring& file, const std::wstring& key, const std::vector<std::wstring>& values,
                          TaskDefinition& definition, std::string& error);

/// The keys a component file defines, in file order; false with the reason
/// when it cannot be read.
bool task_definition_keys(const std::wstring& file, std::vector<std::wstring>& keys, std::string& error);

}  // namespace brimlo::uilib
