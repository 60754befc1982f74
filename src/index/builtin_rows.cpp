// The rows of the two built-in tables. Names and aliases are search keys users already
// type; change them only on purpose. Aliases are plain ASCII so they match however the
// user types accents.
#include "index/builtin_tables.h"

#include <utility>

namespace tovima::index {
namespace {

// An unqualified name for the condition that row() fills in; rows that depend on the build go
// through row_if instead.
constexpr auto always = BuildCondition::Always;

// Makes a row that applies on any build. The views are stored as they come, without copying the
// text, so the arguments must outlive the table: the string literals passed below do, while a
// temporary std::string would leave the row pointing at freed memory. The row owns its alias
// vector, but the elements of that vector are views as well.
BuiltinRow row(std::string_view name_pt, std::string_view name_en, std::string_view target,
               std::string_view args, std::vector<std::string_view> aliases) {
  // The values follow the field order of BuiltinRow. name_pt, name_en, target and args are all
  // string views, so swapping two of them still compiles and has to be caught by eye. The 0 is not
  // compared with anything, since Always is decided without looking at the build.
  return BuiltinRow{always, 0, name_pt, name_en, target, args, std::move(aliases)};
}

// Makes a row bound to a Windows build. With FromBuild the number is the first build that gets the
// row, with UpToBuild the last one, so FromBuild 17134 accepts 17134 and refuses 17133. There is
// no parameter for program arguments: the rows made here have URI targets, whose launch takes
// none.
BuiltinRow row_if(BuildCondition condition, std::uint32_t build, std::string_view name_pt,
                  std::string_view name_en, std::string_view target,
                  std::vector<std::string_view> aliases) {
  // The empty braces leave args an empty view, which counts as no arguments just as "" does in
  // row(), so the entry's id ends with the target.
  return BuiltinRow{condition, build, name_pt, name_en, target, {}, std::move(aliases)};
}

}  // namespace

// A file target is joined first to System32, then to the Windows folder, and the row is dropped
// when neither has it; regedit.exe and explorer.exe are normally found on the second try. A
// subfolder is allowed, as in the PowerShell row. "ms-settings:" counts as a URI and is not looked
// up on disk, and the .msc targets are handed to the shell by path. A new row needs a pair of
// target and args not yet used in this table, because the entry's id is made from them.
const std::vector<BuiltinRow>& windows_tools_table() {
  // Built on the first call and kept until program exit, so callers may hold on to the reference.
  // C++ runs this initialisation once even when several threads arrive together. The order of the
  // rows is also the order of the entries made from them.
  static const std::vector<BuiltinRow> table = {
      row("Gerenciador de Tarefas", "Task Manager", "taskmgr.exe", "",
          {"task manager", "taskmgr", "processos"}),
      row("Prompt de Comando", "Command Prompt", "cmd.exe", "",
          {"command prompt", "cmd", "terminal", "console"}),
      row("Windows PowerShell", "Windows PowerShell", "WindowsPowerShell\\v1.0\\powershell.exe", "",
          {"powershell", "ps"}),
      row("Configurações", "Settings", "ms-settings:", "", {"settings", "configuracoes", "opcoes"}),
      row("Painel de Controle", "Control Panel", "control.exe", "", {"control panel", "control"}),
      row("Editor do Registro", "Registry Editor", "regedit.exe", "",
          {"registry editor", "regedit", "registro"}),
      row("Explorador de Arquivos", "File Explorer", "explorer.exe", "",
          {"file explorer", "explorer", "arquivos"}),
      row("Gerenciador de Dispositivos", "Device Manager", "devmgmt.msc", "",
          {"device manager", "devmgmt", "dispositivos"}),
      row("Serviços", "Services", "services.msc", "", {"services", "servicos"}),
      row("Visualizador de Eventos", "Event Viewer", "eventvwr.msc", "",
          {"event viewer", "eventvwr", "eventos", "logs"}),
      row("Gerenciamento de Disco", "Disk Management", "diskmgmt.msc", "",
          {"disk management", "diskmgmt", "discos", "particoes"}),
      row("Monitor de Recursos", "Resource Monitor", "resmon.exe", "",
          {"resource monitor", "resmon", "recursos"}),
      row("Informações do Sistema", "System Information", "msinfo32.exe", "",
          {"system information", "msinfo32", "sistema"}),
      row("Limpeza de Disco", "Disk Cleanup", "cleanmgr.exe", "",
          {"disk cleanup", "cleanmgr", "limpeza"}),
      row("Conexão de Área de Trabalho Remota", "Remote Desktop Connection", "mstsc.exe", "",
          {"remote desktop", "mstsc", "rdp", "area de trabalho remota"}),
      row("Bloco de Notas", "Notepad", "notepad.exe", "", {"notepad", "notas", "texto"}),
      row("Configuração do Sistema", "System Configuration", "msconfig.exe", "",
          {"system configuration", "msconfig", "inicializacao"}),
  };
  return table;
}

// A page is either an ms-settings URI or control.exe with a .cpl file in args; for the second kind
// only control.exe is looked for on disk. The first two rows split the builds without gap or
// overlap: 19045 gets "Apps & features", 22631 gets "Installed apps", and an unknown build of 0
// gets the first. If one limit moves, the other must follow, or some builds show both rows or
// neither. Each of the two has the other's Portuguese name among its aliases, so the wording of
// the other Windows version leads to it too.
const std::vector<BuiltinRow>& settings_pages_table() {
  // Windows 11 (build 22000) replaced "Apps & features" by "Installed apps"; the Startup
  // apps page arrived with Windows 10 1803 (build 17134).
  static const std::vector<BuiltinRow> table = {
      row_if(BuildCondition::UpToBuild, 21999, "Aplicativos e recursos", "Apps & features",
             "ms-settings:appsfeatures",
             {"desinstalar", "desinstalar programa", "desinstalar aplicativo", "remover programas",
              "adicionar ou remover programas", "programas instalados", "aplicativos instalados",
              "uninstall", "uninstall program", "remove programs", "add or remove programs",
              "installed apps", "programas", "apps"}),
      row_if(BuildCondition::FromBuild, 22000, "Aplicativos instalados", "Installed apps",
             "ms-settings:installed-apps",
             {"desinstalar", "desinstalar programa", "desinstalar aplicativo", "remover programas",
              "adicionar ou remover programas", "programas instalados", "aplicativos e recursos",
              "uninstall", "uninstall program", "remove programs", "add or remove programs",
              "apps and features", "programas", "apps"}),
      row("Programas e Recursos", "Programs and Features", "control.exe", "appwiz.cpl",
          {"desinstalar", "desinstalar programa", "remover programas",
           "adicionar ou remover programas", "uninstall", "add or remove programs", "appwiz",
           "painel de controle programas"}),
      row("Aplicativos padrão", "Default apps", "ms-settings:defaultapps", "",
          {"padrao", "aplicativo padrao", "navegador padrao", "abrir com", "associacao de arquivos",
           "default apps", "default browser", "open with", "file associations"}),
      row_if(BuildCondition::FromBuild, 17134, "Aplicativos de Inicialização", "Startup apps",
             "ms-settings:startupapps",
             {"inicializacao", "iniciar com o windows", "abrir ao ligar", "startup", "startup apps",
              "boot", "autostart"}),
      row("Recursos opcionais", "Optional features", "ms-settings:optionalfeatures", "",
          {"recursos opcionais", "optional features", "recursos do windows", "windows features",
           "wsl", "hyper-v", "net framework"}),
      row("Propriedades do Sistema", "System Properties", "control.exe", "sysdm.cpl",
          {"variaveis de ambiente", "variavel de ambiente", "environment variables", "path",
           "nome do computador", "computer name", "restauracao do sistema", "system restore",
           "memoria virtual", "sysdm"}),
      row("Sobre", "About", "ms-settings:about", "",
          {"sobre", "versao do windows", "winver", "especificacoes", "quanta memoria", "about",
           "windows version", "specs"}),
      row("Windows Update", "Windows Update", "ms-settings:windowsupdate", "",
          {"atualizacao", "atualizacoes", "atualizar windows", "update", "updates",
           "buscar atualizacoes"}),
      row("Segurança do Windows", "Windows Security", "ms-settings:windowsdefender", "",
          {"antivirus", "defender", "seguranca", "virus", "protecao", "security", "firewall"}),
      row("Firewall do Windows Defender", "Windows Defender Firewall", "control.exe",
          "firewall.cpl", {"firewall", "porta", "bloquear programa", "block program"}),
      row("Armazenamento", "Storage", "ms-settings:storagesense", "",
          {"armazenamento", "espaco em disco", "espaco livre", "liberar espaco", "storage",
           "disk space", "free space"}),
      row("Vídeo", "Display", "ms-settings:display", "",
          {"tela", "monitor", "resolucao", "escala", "brilho", "dois monitores", "display",
           "resolution", "brightness"}),
      row("Som", "Sound", "ms-settings:sound", "",
          {"som", "audio", "volume", "microfone", "fone", "alto-falante", "sound", "microphone",
           "speaker"}),
      row("Bluetooth e dispositivos", "Bluetooth & devices", "ms-settings:bluetooth", "",
          {"bluetooth", "parear", "dispositivos", "devices", "pair", "fone sem fio"}),
      row("Impressoras e scanners", "Printers & scanners", "ms-settings:printers", "",
          {"impressora", "imprimir", "scanner", "digitalizar", "printer", "print", "scan"}),
      row("Mouse", "Mouse", "ms-settings:mousetouchpad", "",
          {"mouse", "ponteiro", "cursor", "touchpad", "velocidade do mouse", "pointer"}),
      row("Rede e Internet", "Network & Internet", "ms-settings:network", "",
          {"rede", "internet", "wifi", "wi-fi", "ethernet", "conexao", "network", "vpn"}),
      row("Conexões de Rede", "Network Connections", "control.exe", "ncpa.cpl",
          {"adaptador de rede", "adaptadores", "placa de rede", "ip fixo", "dns",
           "network adapters", "ncpa"}),
      row("Área de Trabalho Remota", "Remote Desktop", "ms-settings:remotedesktop", "",
          {"rdp", "acesso remoto", "remote desktop", "conexao remota"}),
      row("Energia e suspensão", "Power & sleep", "ms-settings:powersleep", "",
          {"energia", "bateria", "suspensao", "hibernar", "desligar a tela", "power", "sleep",
           "battery"}),
      row("Opções de Energia", "Power Options", "control.exe", "powercfg.cpl",
          {"plano de energia", "alto desempenho", "economia de energia", "power plan",
           "high performance", "powercfg"}),
      row("Data e hora", "Date & time", "ms-settings:dateandtime", "",
          {"data", "hora", "relogio", "fuso horario", "date", "time", "clock", "timezone"}),
      row("Idioma e região", "Language & region", "ms-settings:regionlanguage", "",
          {"idioma", "lingua", "regiao", "layout do teclado", "language", "region",
           "keyboard layout"}),
      row("Personalização", "Personalization", "ms-settings:personalization", "",
          {"papel de parede", "plano de fundo", "tema", "cores", "modo escuro", "wallpaper",
           "background", "theme", "dark mode"}),
      row("Barra de tarefas", "Taskbar", "ms-settings:taskbar", "",
          {"barra de tarefas", "taskbar", "bandeja", "system tray"}),
      row("Notificações", "Notifications", "ms-settings:notifications", "",
          {"notificacoes", "avisos", "nao perturbe", "assistente de foco", "notifications",
           "do not disturb", "focus assist"}),
      row("Outros usuários", "Other users", "ms-settings:otherusers", "",
          {"usuarios", "adicionar usuario", "conta", "contas", "users", "add user", "accounts"}),
      row("Para desenvolvedores", "For developers", "ms-settings:developers", "",
          {"modo desenvolvedor", "developer mode", "sideload", "terminal padrao"}),
  };
  // Aliases may repeat across rows, while the pair of target and args may not. On a given build
  // "desinstalar" belongs to two rows: one of the first pair, and "Programas e Recursos".
  return table;
}

}  // namespace tovima::index
