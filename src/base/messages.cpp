/*
 * Words the program's messages in two languages and decides which language applies. A caller first
 * turns the setting into a concrete language with ui_language, which consults the user's locale
 * when the setting names none, then fetches the text by id with message_text. Texts containing
 * "{}" are templates, which fill_placeholder completes with one value. The two tables are the only
 * state kept here, and they do not change once built.
 */
#include "base/messages.h"

#include <array>

#include "base/ascii.h"

namespace tovima::base {
namespace {

using MessageTable = std::array<std::string, message_count>;

// Both tables are indexed by the MessageId number; the order must match the enumeration.
// The source is UTF-8: the ellipsis of SettingsMenu is the single character U+2026 and
// the dashes of ExecAccessDenied are em dashes (U+2014).
const MessageTable& english_texts() {
  // Built on the first call, which C++ makes safe across threads, and kept until exit, so
  // references to its entries stay valid. An initializer list shorter than message_count still
  // compiles and leaves the last entries empty, so a new message needs its text in both tables.
  static const MessageTable texts = {
      "Open",
      "Reindex now",
      "Settings\u2026",
      "Quit",
      "Tovima Settings",
      "Windows tool",
      "System settings",
      "This item is no longer in the index.",
      "This item is not a file on disk.",
      "Launching was interrupted.",
      "The operation was interrupted.",
      "Indexing did not respond.",
      "Indexing was interrupted.",
      "At least one data source must stay on.",
      "The alternate shortcut must differ from the main one.",
      "Invalid shortcut: {}",
      "Could not register {}",
      "Out of memory or system resources.",
      "The program file was not found.",
      "The program folder was not found.",
      "Access denied \u2014 elevation was refused or the file is blocked.",
      "Not enough memory to start the program.",
      "The file is in use by another process.",
      "Windows does not know what to open this item with.",
      "A required DLL was not found.",
      "Windows refused to run it (code {}).",
      "Invalid path to open in Explorer.",
      "Explorer refused the operation ({}).",
  };
  return texts;
}

// Each entry must keep the "{}" of its English counterpart, because callers fill the template
// without knowing which language it came from.
const MessageTable& portuguese_texts() {
  static const MessageTable texts = {
      "Abrir",
      "Reindexar agora",
      "Configurações\u2026",
      "Sair",
      "Configurações do Tovima",
      "Ferramenta do Windows",
      "Configurações do sistema",
      "Este item saiu do índice.",
      "Este item não é um arquivo no disco.",
      "A execução foi interrompida.",
      "A operação foi interrompida.",
      "A indexação não respondeu.",
      "A indexação foi interrompida.",
      "Pelo menos uma fonte de dados precisa ficar ligada.",
      "O atalho alternativo precisa ser diferente do principal.",
      "Atalho inválido: {}",
      "Não foi possível registrar {}",
      "Sem memória ou recursos do sistema.",
      "O arquivo do programa não foi encontrado.",
      "A pasta do programa não foi encontrada.",
      "Acesso negado \u2014 a elevação foi recusada ou o arquivo está bloqueado.",
      "Memória insuficiente para iniciar o programa.",
      "O arquivo está em uso por outro processo.",
      "O Windows não sabe com o que abrir este item.",
      "Uma DLL necessária não foi encontrada.",
      "O Windows recusou a execução (código {}).",
      "Caminho inválido para abrir no Explorer.",
      "O Explorer recusou a operação ({}).",
  };
  return texts;
}

}  // namespace

const std::string& message_text(MessageId id, Language language) {
  const MessageTable& texts = language == Language::PtBr ? portuguese_texts() : english_texts();
  const auto index = static_cast<std::size_t>(id);
  // An out-of-range id can only come from a bad cast; answer something readable, not UB.
  return index < texts.size() ? texts[index] : texts[0];
}

Language ui_language(Language setting) {
  // Any value other than the two concrete languages, not just Auto, falls through to the locale.
  if (setting == Language::PtBr || setting == Language::En) return setting;
  return language_for_locale(user_locale_name());
}

Language language_for_locale(const std::optional<std::string>& locale_name) {
  if (!locale_name || locale_name->size() < 2) return Language::En;
  // Only ASCII case matters here: "PT", "Pt-br" and "pt-PT" are all Portuguese.
  const bool portuguese = equals_ignoring_ascii_case(std::string_view(*locale_name).substr(0, 2), "pt");
  return portuguese ? Language::PtBr : Language::En;
}

// Only the first "{}" is filled, and the value is not scanned again, so a "{}" inside it stays as
// text. A template without one comes back unchanged and the value is dropped.
std::string fill_placeholder(std::string_view tmpl, std::string_view value) {
  const std::size_t at = tmpl.find("{}");
  if (at == std::string_view::npos) return std::string(tmpl);
  std::string out;
  // The subtraction cannot wrap, since the "{}" just found takes two characters. For "Invalid
  // shortcut: {}" (20 characters, placeholder at 18) and "Alt+F", this reserves 20 - 2 + 5 = 23.
  out.reserve(tmpl.size() - 2 + value.size());
  out.append(tmpl.substr(0, at));
  out.append(value);
  out.append(tmpl.substr(at + 2));
  return out;
}

}  // namespace tovima::base
