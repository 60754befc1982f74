// The events the native side sends to the pages (its page_events; a native test holds the two
// lists together).
export const pageEvents = {
  shown: "tovima://shown",
  icons: "tovima://icons",
  reindexed: "tovima://reindexed",
  settings: "tovima://settings",
  altSpace: "tovima://alt-space",
} as const;

export type PageEvent = (typeof pageEvents)[keyof typeof pageEvents];
