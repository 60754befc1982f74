// The settings page.
import "./settings.css";
import iconUrl from "@program-icon/128x128.png";
import { setLanguage } from "./i18n";

const icon = document.getElementById("app-icon");
if (icon instanceof HTMLImageElement) icon.src = iconUrl;
setLanguage("pt-BR");
