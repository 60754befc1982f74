// The search page (launcher bar).
import "./main.css";
import { setLanguage } from "./i18n";

setLanguage("pt-BR");
