// Small records shaped as the native side sends them (field names and order as the commands
// and events carry them).
export const uiConfig = (overrides = {}) => ({
  lang: 'en',
  chrome: 'glass',
  accent: '#3ddc97',
  maxResults: 8,
  panelRadius: 16,
  systemTint: false,
  version: '1.0.1',
  ...overrides,
});

export const item = (id, name, { subtitle = `C:\\Programs\\${name}.exe`, kind = 'app', icon = null, matches = [] } = {}) => ({
  id,
  name,
  subtitle,
  kind,
  icon,
  matches,
});

export const searchReply = (items, { indexing = false } = {}) => ({ items, indexing, total: 212 });

export const settingsRecord = (overrides = {}) => ({
  hotkey: 'Alt+Space',
  hotkey_alt: null,
  autostart: false,
  language: 'auto',
  sources: { start_menu: true, store: true, app_paths: true, system: true, settings_pages: true },
  chrome: 'auto',
  accent: null,
  max_results: 8,
  ...overrides,
});

export const indexStats = (overrides = {}) => ({
  total: 212,
  start_menu: 140,
  store: 31,
  app_paths: 22,
  system: 17,
  settings_pages: 29,
  elapsed_ms: 840,
  ...overrides,
});

// A 2 x 2 red PNG (written by hand with zlib) as the icon service sends icons: a data URL.
export const redIcon =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGN44ODwH4QZYAwAVLQJfQCAE/EAAAAASUVORK5CYII=';
