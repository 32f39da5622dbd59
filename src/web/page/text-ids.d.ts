// Made by build.mjs from texts.tsv: every text's number by its TextId name.
declare module 'text-ids' {
  export const T: Record<string, number>;
  export const VERSION: string;
}
